// What the sound component adds to every machine of a program that links it:
// the speaker ports and the sound cards. Its timeline also keeps the time of
// the program's waits (SleepMs) while it plays or renders.
#include "platform/machine/clock.h"
#include "platform/machine/machine.h"
#include "platform/sound/sound.h"
#include "platform/sound/sound_cards.h"
#include "platform/sound/speaker_ports.h"

namespace platform {

namespace {

void InstallSoundComponent(Machine& machine) {
  InstallSpeakerPorts(machine);
  InstallSoundCards(machine);
}

bool RegisterSoundComponent() {
  SetWaitKeeper(SoundWait);
  SetInputWaitKeeper(SoundInputWait);
  return AddServiceInstaller(ServiceLayer::Sound, InstallSoundComponent);
}

}  // namespace

}  // namespace platform

// Registered before main. The component's CMake rule keeps this object in
// every program that links the component, though nothing calls into it.
extern "C" const bool vantorel_sound_services = platform::RegisterSoundComponent();

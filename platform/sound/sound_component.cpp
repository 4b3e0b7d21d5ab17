// What the sound component adds to every machine of a program that links it:
// the speaker ports and the sound cards, and its timeline in front of the
// machine's waits, whose time it keeps while it plays or renders.
#include "platform/machine/machine.h"
#include "platform/sound/sound.h"
#include "platform/sound/sound_cards.h"
#include "platform/sound/speaker_ports.h"

namespace platform {

namespace {

void InstallSoundComponent(Machine& machine) {
  InstallSpeakerPorts(machine);
  InstallSoundCards(machine);
  KeepTimeOfWaits(machine);
}

}  // namespace

}  // namespace platform

// Registered before main. The component's CMake rule keeps this object in
// every program that links the component, though nothing calls into it.
extern "C" const bool vantorel_sound_services =
    platform::AddServiceInstaller(platform::ServiceLayer::Sound, platform::InstallSoundComponent);

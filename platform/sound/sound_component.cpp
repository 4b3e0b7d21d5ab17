/*
 * Installs the speaker and card ports, which feed one sound timeline, then lets it time the
 * machine's waits.
 */
#include "platform/sound/sound_component.h"

#include "platform/machine/machine.h"
#include "platform/sound/sound.h"
#include "platform/sound/sound_cards.h"
#include "platform/sound/speaker_ports.h"

namespace platform {

void InstallSoundComponent(Machine& machine) {
  InstallSpeakerPorts(machine);
  InstallSoundCards(machine);
  KeepTimeOfWaits(machine);
}

}  // namespace platform

#pragma once
// The sound component's services: the speaker ports and the sound cards, and
// the sound timeline in front of the terminal's waits, whose time it keeps
// while it plays or renders.

#include "platform/machine/machine_services.h"

namespace platform {

void InstallSoundComponent(Machine& machine);

inline constexpr ServiceSet kSoundServices{"sound", InstallSoundComponent, {"terminal"}};

}  // namespace platform

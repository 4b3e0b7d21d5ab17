#pragma once
// The bios component's services: the video BIOS, the keyboard BIOS (whose key
// waits are the terminal's), the mouse driver and the BIOS configuration.

#include "platform/machine/machine_services.h"

namespace platform {

void InstallBiosComponent(Machine& machine);

inline constexpr ServiceSet kBiosServices{"bios", InstallBiosComponent, {"terminal"}};

}  // namespace platform

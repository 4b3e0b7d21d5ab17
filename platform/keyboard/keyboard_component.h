#pragma once
// The keyboard component's services: the keyboard controller's ports, and the
// lights in front of the BIOS key services and the terminal's wait for a key.

#include "platform/machine/machine_services.h"

namespace platform {

void InstallKeyboardComponent(Machine& machine);

inline constexpr ServiceSet kKeyboardServices{"keyboard", InstallKeyboardComponent, {"bios", "terminal"}};

}  // namespace platform

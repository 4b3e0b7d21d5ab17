#pragma once
// The terminal component's services: the program's waits
// (platform/terminal/wait.h): the sleep, and the wait for a key on the
// terminal's input.

#include "platform/machine/machine_services.h"

namespace platform {

void InstallTerminalComponent(Machine& machine);

inline constexpr ServiceSet kTerminalServices{"terminal", InstallTerminalComponent};

}  // namespace platform

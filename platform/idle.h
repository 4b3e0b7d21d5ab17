#pragma once
// Giving up the processor while a program waits. The host answers the idle
// calls that a time-slice release makes (DOS idle INT 28h; the multiplex
// release AX = 1680h, which returns AL = 0 as in a virtual machine) by
// bringing the terminal's picture up to date and idling for a moment, or
// until a key arrives.

#include <cstdint>

namespace platform {

class Machine;

constexpr uint32_t kIdleSliceOfReleaseMs = 2;

// Refreshes the terminal's picture, then idles up to kIdleSliceOfReleaseMs.
void IdleSlice();

void InstallIdleServices(Machine& machine);

}  // namespace platform

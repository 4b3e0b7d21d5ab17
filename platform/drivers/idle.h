#pragma once
// The host's answers to the idle calls that a time-slice release makes
// (DOS idle INT 28h; the multiplex release AX = 1680h, which returns AL = 0
// as in a virtual machine): the terminal's picture is brought up to date
// and the process idles for a moment, or until a key arrives.

#include <cstdint>

namespace platform {

class Machine;

constexpr uint32_t kIdleSliceOfReleaseMs = 2;

void InstallIdleServices(Machine& machine);

}  // namespace platform

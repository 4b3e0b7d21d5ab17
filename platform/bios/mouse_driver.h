#pragma once
// Mouse driver (INT 33h). A terminal gives the host no PC mouse, so the host
// has no driver: the vector 0000:00CC is null and INT 33h leaves the
// registers alone, as on a PC without one. Simulated profiles with a driver
// answer the functions that the suite uses:
//   0000h reset      AX = FFFFh, BX = buttons; the cursor is hidden
//   0001h show       raises the internal cursor flag towards 0 (visible at 0)
//   0002h hide       lowers it
//   002Ah cursor flag  AX = the internal flag (0 visible, negative hidden)

#include <cstdint>

namespace platform {

class Machine;

void InstallMouseServices(Machine& machine);

}  // namespace platform

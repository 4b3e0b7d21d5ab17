/*
 * Makes the host's DOS idle interrupt and multiplex release wait briefly for input; other machines
 * get no handler from here.
 */
#include "platform/drivers/idle.h"

#include "platform/machine/machine.h"
#include "platform/terminal/timeslice.h"

namespace platform {

void InstallIdleServices(Machine& machine) {
  if (!machine.IsHost()) return;
  machine.SetInterruptService(0x28, [](Machine&, Regs&) { IdleUntilInput(kIdleSliceOfReleaseMs); });
  machine.SetFunctionService(0x2F, 0x16, [](Machine&, Regs& r) {
    if (r.ax != 0x1680) return;  // other Windows queries: no Windows here
    IdleUntilInput(kIdleSliceOfReleaseMs);
    // Only AL is written, so AX comes back as 1600h.
    r.set_al(0x00);
  });
}

}  // namespace platform

/*
 * Sleeps for kIdleSleepMs when a time slice is released, by a direct call or, on the host only,
 * through INT 28h or multiplex AX = 1680h.
 */
#include "platform/idle.h"

#include "platform/clock.h"
#include "platform/machine.h"
#include "platform/terminal_session.h"

namespace platform {

void ReleaseTimeSlice() { SleepMs(kIdleSleepMs); }

void InstallIdleServices(Machine& machine) {
  if (!machine.IsHost()) return;
  machine.SetInterruptService(0x28, [](Machine&, Regs&) { ReleaseTimeSlice(); });
  machine.SetFunctionService(0x2F, 0x16, [](Machine&, Regs& r) {
    if (r.ax != 0x1680) return;  // other Windows queries: no Windows here
    ReleaseTimeSlice();
    r.set_al(0x00);
  });
}

}  // namespace platform

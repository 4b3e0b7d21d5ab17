/*
 * Checks that the host answers the time-slice release, that an xt-cga machine does not, and that
 * neither reports a Windows version.
 */
#include "platform/drivers/idle.h"

#include <gtest/gtest.h>

#include "platform/machine/machine.h"

namespace platform {
namespace {

TEST(IdleServices, HostReleasesItsSliceAsAVirtualMachine) {
  struct Case {
    const char* profile;
    uint8_t al;  // after multiplex AX = 1680h
  };
  // On xt-cga AL keeps the 80h that the caller loaded, the sign that the call went unanswered.
  for (const Case c : {Case{"host", 0x00}, Case{"xt-cga", 0x80}}) {
    SCOPED_TRACE(c.profile);
    Machine& m = SelectMachine(c.profile);
    Regs r;
    r.ax = 0x1680;
    m.Intr(0x2F, r);
    EXPECT_EQ(r.al(), c.al);
    Regs windows;
    windows.ax = 0x160A;
    m.Intr(0x2F, windows);
    EXPECT_EQ(windows.bx, 0);  // no Windows version
  }
}

}  // namespace
}  // namespace platform

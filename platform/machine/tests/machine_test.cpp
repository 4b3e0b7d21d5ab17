#include "platform/machine/machine.h"

#include <gtest/gtest.h>

#include "platform/machine/profiles.h"

namespace platform {
namespace {

TEST(Machine, FunctionServiceWinsOverVectorService) {
  Machine m(*FindProfile("xt-cga"));
  m.SetInterruptService(0x21, [](Machine&, Regs& r) { r.bx = 1; });
  m.SetFunctionService(0x21, 0x30, [](Machine&, Regs& r) { r.bx = 2; });
  Regs r;
  r.set_ah(0x30);
  m.Intr(0x21, r);
  EXPECT_EQ(r.bx, 2);
  r.set_ah(0x2A);
  m.Intr(0x21, r);
  EXPECT_EQ(r.bx, 1);
}

TEST(Machine, AbsentServiceLeavesRegistersAndUnclaimedPortReadsFF) {
  Machine m(*FindProfile("xt-cga"));
  Regs r;
  r.ax = 0x1234;
  m.Intr(0x2F, r);
  EXPECT_EQ(r.ax, 0x1234);
  EXPECT_EQ(m.In(0x201), 0xFF);
}

// A chained service gets the call first and passes it on to what answered
// before it: the function's service, else the whole vector's, else nothing.
TEST(Machine, ChainedServicePassesOnToTheServiceItStandsBefore) {
  Machine m(*FindProfile("xt-cga"));
  m.SetFunctionService(0x21, 0x30, [](Machine&, Regs& r) { r.bx = 0x30; });
  m.SetInterruptService(0x2F, [](Machine&, Regs& r) { r.bx = 0x2F; });
  struct Case {
    uint8_t vector;
    uint16_t bx;  // after the call
  };
  for (const Case c : {Case{0x21, 0x30}, Case{0x2F, 0x2F}, Case{0x67, 0x0000}}) {
    SCOPED_TRACE(c.vector);
    m.ChainFunctionService(c.vector, 0x30, [](Machine& mm, Regs& r, const InterruptService& next) {
      r.cx = r.bx;  // what the chained service saw
      next(mm, r);
      r.dx = 1;
    });
    Regs r;
    r.set_ah(0x30);
    m.Intr(c.vector, r);
    EXPECT_EQ(r.cx, 0);
    EXPECT_EQ(r.bx, c.bx);
    EXPECT_EQ(r.dx, 1);
  }
  Regs other;
  other.set_ah(0x31);
  m.Intr(0x2F, other);
  EXPECT_EQ(other.bx, 0x2F);  // the vector's other functions stay its own
}

TEST(MemoryImage, AddressesWrapAtOneMegabyte) {
  MemoryImage mem;
  mem.Write16(0xFFFF, 0x0010, 0xBEEF);  // FFFF:0010 is linear 0
  EXPECT_EQ(mem.Read16(0, 0), 0xBEEF);
}

}  // namespace
}  // namespace platform

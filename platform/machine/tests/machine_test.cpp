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

TEST(MemoryImage, AddressesWrapAtOneMegabyte) {
  MemoryImage mem;
  mem.Write16(0xFFFF, 0x0010, 0xBEEF);  // FFFF:0010 is linear 0
  EXPECT_EQ(mem.Read16(0, 0), 0xBEEF);
}

}  // namespace
}  // namespace platform

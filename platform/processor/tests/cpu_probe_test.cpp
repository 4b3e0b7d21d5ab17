// The processor probes: the host's leave the flags as they found them, a
// simulated processor's clock runs only with its modelled work.

#include <gtest/gtest.h>

#include <ctime>

#include "platform/machine/machine.h"
#include "platform/processor/cpu_probe.h"

namespace platform {
namespace {

TEST(CpuProbe, HostProbesRestoreTheFlags) {
  Machine& host = SelectMachine("host");
  const uint32_t before = ReadEflags(host);
  WriteReadFlags(host, 0x7000);
  WriteReadEflags(host, before ^ eflags::kAlignmentCheck);
  WriteReadEflags(host, before ^ eflags::kIdentification);
  EXPECT_EQ(ReadEflags(host) & (eflags::kAlignmentCheck | eflags::kIdentification | 0x7000u),
            before & (eflags::kAlignmentCheck | eflags::kIdentification | 0x7000u));
  EXPECT_FALSE(WriteControlRegister0(host, 0));
  EXPECT_FALSE(WriteBackInvalidateCaches(host));
}

TEST(CpuProbe, SimulatedTimerRunsOnlyWithTheProcessorsWork) {
  Machine& m = SelectMachine("xt-cga");
  const uint64_t start = m.TimerTicks();
  ExecuteTimedInstruction(m, TimedInstruction::SignedDivide, 20);
  // 20 x 165 cycles at 4.772727 MHz: 691 us, 825 timer ticks.
  EXPECT_EQ(m.TimerTicks() - start, 825u);
}

// The simulated processor's clock counts its modelled work and nothing
// else: the real time that passes meanwhile does not move it.
TEST(CpuProbe, SimulatedProcessorClockRunsOnlyWithTheModelledWork) {
  Machine& m = SelectMachine("xt-cga");
  const uint64_t start = ProcessorClockNanos(m);
  timespec pause{0, 20000000};
  nanosleep(&pause, nullptr);
  EXPECT_EQ(ProcessorClockNanos(m), start);
  RunSpeedLoopPass(m);  // 45000 cycles at 4.772727 MHz
  EXPECT_EQ(ProcessorClockNanos(m) - start, 9428571u);
  // Two stores of 15 cells after a retrace wait: 400 + 15 x 36 cycles, and
  // 15 x 300 ns of video memory and 31778 ns of wait (173 cycles), each.
  TimeTextStores(m, 2, 15, true);
  EXPECT_EQ(ProcessorClockNanos(m) - start, 9894971u);  // 47226 cycles
}

}  // namespace
}  // namespace platform

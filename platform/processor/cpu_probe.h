#pragma once
// The processor probes that a real-mode program makes on its own processor:
// FLAGS and EFLAGS write-and-read-back tests, CPUID, the shift-count and
// string-instruction quirks of the 8086 family, the prefetch queue, the timed
// instructions of the clock-rate measurement, and the control register 0 and
// cache instructions of the 486 cache switch.
//
// Each machine has one processor behind these probes, chosen when the
// machine is made (processor.h). The host answers with its own processor:
// real FLAGS/EFLAGS tests (only bits 12 to 15, AC and ID are ever changed,
// and the old flags come back at once) and real CPUID on x86-64. Privileged
// operations (CR0, WBINVD) are never executed on the host: they are
// refused. Simulated profiles answer as the processor model of their table
// would.

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

class Machine;

struct CpuidLeaf {
  uint32_t eax = 0, ebx = 0, ecx = 0, edx = 0;
};

namespace eflags {
constexpr uint32_t kAlignmentCheck = 1u << 18;
constexpr uint32_t kIdentification = 1u << 21;
}  // namespace eflags

// Writes bits 12 to 15 of `value` into FLAGS and returns FLAGS read back.
uint16_t WriteReadFlags(Machine& machine, uint16_t value);

// EFLAGS as read now; 0 on processors without 32-bit flags.
uint32_t ReadEflags(Machine& machine);
// Writes the AC and ID bits of `value` into EFLAGS, reads EFLAGS back and
// restores the flags found before; returns what was read back.
uint32_t WriteReadEflags(Machine& machine, uint32_t value);

// CPUID of `leaf`; only meaningful after the ID bit toggled.
CpuidLeaf Cpuid(Machine& machine, uint32_t leaf);

// SHR of an 8-bit `value` by `count` held in CL.
uint8_t ShiftRightByCount(Machine& machine, uint8_t value, uint8_t count);

// REP LODSB with an ES prefix over `count` bytes while interrupts arrive;
// returns the count register afterwards.
uint16_t RepeatedLoadRemaining(Machine& machine, uint16_t count);

// The store into the instruction stream four bytes ahead: true when the old
// instruction there still ran (a six-byte prefetch queue).
bool PrefetchedOldInstructionRan(Machine& machine);

enum class TimedInstruction : uint8_t { SignedDivide, BitScanForward };
// Executes `which` `count` times in a straight line. On a simulated machine
// the timer clock (Machine::TimerTicks) moves on by the time this takes.
void ExecuteTimedInstruction(Machine& machine, TimedInstruction which, int count);

// One pass of the speed index loop: a 32-bit value set to 1 and multiplied
// by 2 one hundred times. The host computes it; a simulated machine spends
// the cycles of its processor model.
void RunSpeedLoopPass(Machine& machine);

// `stores` direct stores of `cells_each` text cells into video memory, as
// the screen kit's WriteAt makes them, each after a wait for the retrace
// when `retrace_wait` (the snow-free CGA). The host made them for real and
// its clock ran meanwhile; a simulated machine spends the time of its
// processor and adapter model.
void TimeTextStores(Machine& machine, uint32_t stores, uint32_t cells_each, bool retrace_wait);

// The processor's clock, in nanoseconds, for measurements of its speed: the
// host's monotonic clock; on a simulated machine the time its processor
// has spent in the work modelled here (timed instructions, speed loop
// passes, text stores), so that such a measurement comes out the same on
// every run and under any load. The timer (Machine::TimerTicks) moves with
// it, and the work takes real time too, asleep, so that it lasts as long
// as on that machine without keeping the host's processor busy.
uint64_t ProcessorClockNanos(Machine& machine);

// The processor's nominal clock rate in hertz: on the host measured from
// the host clock (the time-stamp counter against the monotonic clock where
// it runs at a constant rate), on a simulated machine the profile's rate.
uint64_t NominalClockHz(Machine& machine);

// Control register 0 and the cache write-back. False (nothing done) where
// the program may not do it: always on the host.
std::optional<uint32_t> ReadControlRegister0(Machine& machine);
bool WriteControlRegister0(Machine& machine, uint32_t value);
bool WriteBackInvalidateCaches(Machine& machine);

// The brand string of CPUID leaves 80000002h to 80000004h, blanks trimmed;
// empty when the processor has none.
std::string ProcessorBrandString(Machine& machine);

// Gives the machine its processor: the host's own, or a simulated profile's
// model with the CR0 of that model and its clock at 0.
void InstallCpuProbes(Machine& machine);

}  // namespace platform

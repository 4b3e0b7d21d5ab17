// The host's processor: the probes run the real instructions, on x86-64,
// and leave every flag they did not mean to test as they found it. What a
// program may not do here (CR0, the cache write-back) is refused.
#include <cstring>
#include <ctime>

#include "platform/processor/processor.h"

#if defined(__x86_64__)
#include <cpuid.h>
#include <sys/prctl.h>
#include <x86intrin.h>
#endif

namespace platform {

namespace {

// The factor of the speed loop, read from memory so that the compiler
// cannot fold the multiplications away.
volatile uint32_t speed_loop_factor = 2;
volatile uint32_t speed_loop_result = 0;

#if defined(__x86_64__)
// The asm below steps the stack pointer past the red zone before it pushes,
// and leaves every flag it did not mean to test as it found it.
// Loads the flags with the bits outside `keep` replaced by `bits`, reads
// them back, then puts the old flags back.
uint64_t FlagsRoundTrip(uint64_t keep, uint64_t bits) {
  uint64_t result;
  asm volatile(
      "sub $128, %%rsp\n\t"
      "pushfq\n\t"
      "pushfq\n\t"
      "pop %%rax\n\t"
      "and %[keep], %%rax\n\t"
      "or %[bits], %%rax\n\t"
      "push %%rax\n\t"
      "popfq\n\t"
      "pushfq\n\t"
      "pop %[result]\n\t"
      "popfq\n\t"
      "add $128, %%rsp\n\t"
      : [result] "=&r"(result)
      : [bits] "r"(bits), [keep] "r"(keep)
      : "rax", "cc", "memory");
  return result;
}

// FLAGS bits 12-15 (the 8086/286 tests).
uint16_t HostWriteReadFlags(uint16_t value) {
  constexpr uint64_t kTested = 0xF000u;
  return static_cast<uint16_t>(FlagsRoundTrip(~kTested, value & kTested));
}

uint32_t HostReadEflags() {
  uint64_t result;
  asm volatile(
      "sub $128, %%rsp\n\t"
      "pushfq\n\t"
      "pop %[result]\n\t"
      "add $128, %%rsp\n\t"
      : [result] "=r"(result)
      :
      : "cc", "memory");
  return static_cast<uint32_t>(result);
}

// EFLAGS AC and ID (the 386/486/CPUID tests).
uint32_t HostWriteReadEflags(uint32_t value) {
  const uint64_t tested = eflags::kAlignmentCheck | eflags::kIdentification;
  return static_cast<uint32_t>(FlagsRoundTrip(~tested, value & tested));
}

CpuidLeaf HostCpuid(uint32_t leaf) {
  CpuidLeaf r;
  __cpuid(leaf, r.eax, r.ebx, r.ecx, r.edx);
  return r;
}

uint8_t HostShiftRight(uint8_t value, uint8_t count) {
  asm("shrb %%cl, %[v]" : [v] "+r"(value) : "c"(count) : "cc");
  return value;
}

void HostTimedInstruction(TimedInstruction which, int count) {
  for (int i = 0; i < count; ++i) {
    if (which == TimedInstruction::BitScanForward) {
      uint32_t v = 0x80000000u, r;
      asm volatile("bsf %[v], %[r]" : [r] "=r"(r) : [v] "r"(v) : "cc");
    } else {
      uint16_t ax = 0, dx = 0, divisor = 1234;
      asm volatile("idivw %[d]" : "+a"(ax), "+d"(dx) : [d] "r"(divisor) : "cc");
    }
  }
}

bool ConstantRateTimeStampCounter() {
  int tsc_mode = 0;
  if (prctl(PR_GET_TSC, &tsc_mode) != 0 || tsc_mode != PR_TSC_ENABLE) return false;
  if (HostCpuid(0x80000000u).eax < 0x80000007u) return false;
  return (HostCpuid(0x80000007u).edx & (1u << 8)) != 0;  // invariant TSC
}

uint64_t HostMeasureClockHz() {
  constexpr uint64_t kWindowNs = 20000000;  // 20 ms
  if (ConstantRateTimeStampCounter()) {
    const uint64_t t0 = NanosOf(CLOCK_MONOTONIC_RAW);
    const uint64_t c0 = __rdtsc();
    timespec pause{0, static_cast<long>(kWindowNs)};
    nanosleep(&pause, nullptr);
    const uint64_t c1 = __rdtsc();
    const uint64_t t1 = NanosOf(CLOCK_MONOTONIC_RAW);
    if (t1 > t0) return (c1 - c0) * 1000000000u / (t1 - t0);
  }
  // A chain of dependent additions: one per cycle.
  uint64_t additions = 0;
  const uint64_t start = NanosOf(CLOCK_MONOTONIC_RAW);
  uint64_t now = start;
  while (now - start < kWindowNs) {
    uint64_t x = 0;
    asm volatile(
        ".rept 1000\n\t"
        "add $1, %[x]\n\t"
        ".endr"
        : [x] "+r"(x));
    additions += 1000;
    now = NanosOf(CLOCK_MONOTONIC_RAW);
  }
  return additions * 1000000000u / (now - start);
}
#else
// Another processor: the probes answer as a processor of the last class.
uint16_t HostWriteReadFlags(uint16_t value) { return value & 0x7000u; }
uint32_t HostReadEflags() { return 0; }
uint32_t HostWriteReadEflags(uint32_t value) { return value; }
CpuidLeaf HostCpuid(uint32_t leaf) { return leaf == 1 ? CpuidLeaf{0x600, 0, 0, 0} : CpuidLeaf{}; }
uint8_t HostShiftRight(uint8_t value, uint8_t count) { return static_cast<uint8_t>(value >> (count & 31)); }
void HostTimedInstruction(TimedInstruction, int) {}
uint64_t HostMeasureClockHz() { return 0; }
#endif

void FillRegisterText(uint32_t reg, char* out) { std::memcpy(out, &reg, 4); }

class HostProcessor final : public Processor {
 public:
  uint16_t WriteReadFlags(uint16_t value) override { return HostWriteReadFlags(value); }
  uint32_t ReadEflags() override { return HostReadEflags(); }
  uint32_t WriteReadEflags(uint32_t value) override { return HostWriteReadEflags(value); }
  CpuidLeaf Cpuid(uint32_t leaf) override { return HostCpuid(leaf); }
  uint8_t ShiftRightByCount(uint8_t value, uint8_t count) override { return HostShiftRight(value, count); }
  // A modern processor resumes an interrupted string instruction correctly.
  uint16_t RepeatedLoadRemaining(uint16_t) override { return 0; }
  // The processor sees its own stores to the code it runs.
  bool PrefetchedOldInstructionRan() override { return false; }
  void ExecuteTimedInstruction(TimedInstruction which, int count) override { HostTimedInstruction(which, count); }

  void RunSpeedLoopPass() override {
    const uint32_t factor = speed_loop_factor;
    uint32_t value = 1;
    for (int i = 0; i < 100; ++i) value *= factor;
    speed_loop_result = value;
  }

  // The stores were made for real, and the clock ran meanwhile.
  void TimeTextStores(uint32_t, uint32_t, bool) override {}
  uint64_t ClockNanos() override { return NanosOf(CLOCK_MONOTONIC); }

  uint64_t NominalClockHz() override {
    static const uint64_t host_hz = HostMeasureClockHz();
    return host_hz;
  }

  std::optional<uint32_t> ReadControlRegister0() override { return std::nullopt; }
  bool WriteControlRegister0(uint32_t) override { return false; }
  bool WriteBackInvalidateCaches() override { return false; }

  std::string BrandString() override {
    if (Cpuid(0x80000000u).eax < 0x80000004u) return {};
    char text[49] = {};
    for (uint32_t i = 0; i < 3; ++i) {
      const CpuidLeaf r = Cpuid(0x80000002u + i);
      FillRegisterText(r.eax, text + 16 * i);
      FillRegisterText(r.ebx, text + 16 * i + 4);
      FillRegisterText(r.ecx, text + 16 * i + 8);
      FillRegisterText(r.edx, text + 16 * i + 12);
    }
    return text;
  }
};

}  // namespace

std::unique_ptr<Processor> MakeHostProcessor() { return std::make_unique<HostProcessor>(); }

}  // namespace platform

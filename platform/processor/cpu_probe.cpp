#include "platform/processor/cpu_probe.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <map>
#include <string_view>

#include "platform/machine/machine.h"

#if defined(__x86_64__)
#include <cpuid.h>
#include <sys/prctl.h>
#include <x86intrin.h>
#endif

namespace platform {

namespace {

enum class CpuModel : uint8_t {
  I8088, I8086, V20, V30, I80188, I80186, I80286, I80386,
  I80486,       // without CPUID
  I80486Cpuid,  // later 486: ID bit and CPUID family 4
  Pentium,      // family 5
  PentiumPro,   // family 6
};

struct CpuProfile {
  std::string_view profile;
  CpuModel model;
  uint32_t clock_hz;
  std::string_view vendor;  // CPUID vendor (12 characters) where the model has CPUID
  std::string_view brand;
};
// profile          model                   clock hz    vendor          brand
constexpr std::array kCpuProfiles = {
    CpuProfile{"xt-cga",       CpuModel::I8088,       4772727,   "",             ""},
    CpuProfile{"xt-mda",       CpuModel::V20,         8000000,   "",             ""},
    CpuProfile{"v30-cga",      CpuModel::V30,         10000000,  "",             ""},
    CpuProfile{"80188-cga",    CpuModel::I80188,      8000000,   "",             ""},
    CpuProfile{"tandy-80186",  CpuModel::I80186,      8000000,   "",             ""},
    CpuProfile{"ps2-mcga",     CpuModel::I8086,       8000000,   "",             ""},
    CpuProfile{"at-ega",       CpuModel::I80286,      12000000,  "",             ""},
    CpuProfile{"at-ega-mono",  CpuModel::I80286,      16000000,  "",             ""},
    CpuProfile{"386-dv-ems",   CpuModel::I80386,      33000000,  "",             ""},
    CpuProfile{"486-vga-sb",   CpuModel::I80486,      33000000,  "",             ""},
    CpuProfile{"486sx-vga",    CpuModel::I80486Cpuid, 25000000,  "GenuineIntel", ""},
    CpuProfile{"pentium-vesa", CpuModel::Pentium,     90000000,  "GenuineIntel", "Intel Pentium 90"},
    CpuProfile{"ppro-win",     CpuModel::PentiumPro,  200000000, "GenuineIntel", "Intel Pentium Pro 200"},
};

const CpuProfile& ProfileOf(const Machine& machine) {
  static constexpr CpuProfile kDefault{"", CpuModel::I80486Cpuid, 66000000, "GenuineIntel", ""};
  for (const auto& p : kCpuProfiles) {
    if (p.profile == machine.ProfileName()) return p;
  }
  return kDefault;
}

CpuModel ModelOf(const Machine& machine) { return ProfileOf(machine).model; }

constexpr bool Is8086Family(CpuModel m) { return m <= CpuModel::I80186; }
constexpr bool HasAlignmentCheck(CpuModel m) { return m >= CpuModel::I80486; }
constexpr bool HasCpuid(CpuModel m) { return m >= CpuModel::I80486Cpuid; }
constexpr uint32_t CpuidFamily(CpuModel m) {
  return m == CpuModel::PentiumPro ? 6 : m == CpuModel::Pentium ? 5 : 4;
}

// Cycles of one timed instruction on each model (the 8086 family's IDIV
// r16, the 286's, BSF on the 386 and on the 486 and later).
constexpr uint32_t TimedCycles(CpuModel m, TimedInstruction which) {
  if (Is8086Family(m)) return 165;
  if (m == CpuModel::I80286) return 25;
  if (which == TimedInstruction::SignedDivide) return m == CpuModel::I80386 ? 22 : 24;
  return m == CpuModel::I80386 ? 103 : 42;
}

// Cycles of one pass of the speed loop on each model: 100 LongInt
// multiplications (a run-time routine on the 16-bit parts, IMUL from the
// 386 on) and the loop around them.
constexpr uint32_t SpeedLoopCycles(CpuModel m) {
  switch (m) {
    case CpuModel::I8088: return 45000;
    case CpuModel::I8086: return 36000;
    case CpuModel::V20: return 30000;
    case CpuModel::V30: return 24000;
    case CpuModel::I80188: return 20000;
    case CpuModel::I80186: return 16000;
    case CpuModel::I80286: return 9000;
    case CpuModel::I80386: return 3000;
    case CpuModel::I80486:
    case CpuModel::I80486Cpuid: return 1500;
    case CpuModel::Pentium: return 1100;
    case CpuModel::PentiumPro: return 400;
  }
  return 1500;
}

// Cycles of one direct text store of the screen kit (a call that clips and
// places a row of text) and of each cell it copies, on each model.
struct TextStoreCycles {
  uint32_t per_store;
  uint32_t per_cell;
};
constexpr TextStoreCycles TextStoreCyclesOf(CpuModel m) {
  switch (m) {
    case CpuModel::I8088: return {400, 36};
    case CpuModel::I8086: return {320, 26};
    case CpuModel::V20: return {340, 30};
    case CpuModel::V30: return {270, 22};
    case CpuModel::I80188: return {300, 28};
    case CpuModel::I80186: return {240, 20};
    case CpuModel::I80286: return {150, 11};
    case CpuModel::I80386: return {100, 7};
    case CpuModel::I80486:
    case CpuModel::I80486Cpuid: return {60, 4};
    case CpuModel::Pentium: return {45, 2};
    case CpuModel::PentiumPro: return {40, 2};
  }
  return {60, 4};
}
// The adapters' side of a text store: each cell's write to video memory
// over the expansion bus, and the snow-free CGA's wait for the retrace
// before each store (half a scan line of 63.6 us on average).
constexpr uint64_t kVideoMemoryNsPerCell = 300;
constexpr uint64_t kRetraceWaitNs = 31778;

// The factor of the host's speed loop, read from memory so that the
// compiler cannot fold the multiplications away.
volatile uint32_t speed_loop_factor = 2;
volatile uint32_t speed_loop_result = 0;

// CR0 of the simulated processors: cache enabled (CD and NW clear).
constexpr uint32_t kSimulatedCr0 = 0x00000011;

// What a simulated processor has done: its CR0, and the cycles it has
// spent in modelled work, which are its clock. The work takes real time as
// well, asleep: once the processor is kPaceSliceNs ahead of the real clock
// it sleeps until the real clock has caught up, so that a simulated
// measurement lasts as long as on the machine and a program on it still
// waits rather than spins.
struct SimulatedProcessor {
  uint32_t cr0 = kSimulatedCr0;
  uint64_t cycles = 0;
  uint64_t lead_ns = 0;      // modelled time not yet matched by the real clock
  uint64_t paced_at_ns = 0;  // the real clock when lead_ns was last brought up to date
};
constexpr uint64_t kPaceSliceNs = 10000000;

std::map<const Machine*, SimulatedProcessor>& SimulatedProcessors() {
  static std::map<const Machine*, SimulatedProcessor> processors;
  return processors;
}

SimulatedProcessor& ProcessorOf(const Machine& machine) { return SimulatedProcessors()[&machine]; }

// `cycles` at `hz` in units of `unit_hz` (nanoseconds: 10^9, timer ticks:
// kTimerInputHz), rounded down; split so that no product overflows.
constexpr uint64_t CyclesIn(uint64_t cycles, uint32_t hz, uint64_t unit_hz) {
  return cycles / hz * unit_hz + cycles % hz * unit_hz / hz;
}
constexpr uint64_t kNanosPerSecond = 1000000000u;

uint64_t NanosOf(clockid_t id) {
  timespec ts{};
  clock_gettime(id, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000000000u + static_cast<uint64_t>(ts.tv_nsec);
}

void SleepNanos(uint64_t ns) {
  timespec pause{static_cast<time_t>(ns / kNanosPerSecond), static_cast<long>(ns % kNanosPerSecond)};
  while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
  }
}

// The simulated processor spends `cycles`: its clock and the timer move on
// by exactly that much, and the real clock is kept up with.
void Spend(Machine& machine, uint64_t cycles) {
  const uint32_t hz = ProfileOf(machine).clock_hz;
  SimulatedProcessor& s = ProcessorOf(machine);
  const uint64_t before = s.cycles;
  s.cycles += cycles;
  machine.AdvanceTimerTicks(CyclesIn(s.cycles, hz, kTimerInputHz) - CyclesIn(before, hz, kTimerInputHz));
  const uint64_t now = NanosOf(CLOCK_MONOTONIC);
  const uint64_t real_ns = s.paced_at_ns == 0 ? 0 : now - s.paced_at_ns;
  s.lead_ns = (s.lead_ns > real_ns ? s.lead_ns - real_ns : 0) +
              CyclesIn(s.cycles, hz, kNanosPerSecond) - CyclesIn(before, hz, kNanosPerSecond);
  s.paced_at_ns = now;
  if (s.lead_ns < kPaceSliceNs) return;
  SleepNanos(s.lead_ns);
  s.lead_ns = 0;
  s.paced_at_ns = NanosOf(CLOCK_MONOTONIC);
}

#if defined(__x86_64__)
// The asm below steps the stack pointer past the red zone before it pushes,
// and leaves every flag it did not mean to test as it found it.
// Loads the flags with the bits outside `keep` replaced by `bits`, reads
// them back, then puts the old flags back.
uint64_t HostFlagsRoundTrip(uint64_t keep, uint64_t bits) {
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
  return static_cast<uint16_t>(HostFlagsRoundTrip(~kTested, value & kTested));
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
  return static_cast<uint32_t>(HostFlagsRoundTrip(~tested, value & tested));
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

}  // namespace

uint16_t WriteReadFlags(Machine& machine, uint16_t value) {
  if (machine.IsHost()) return HostWriteReadFlags(value);
  const CpuModel m = ModelOf(machine);
  if (Is8086Family(m)) return 0xF000;     // bits 12 to 15 are stuck at 1
  if (m == CpuModel::I80286) return 0;    // in real mode they are stuck at 0
  return static_cast<uint16_t>(value & 0x7000);
}

uint32_t ReadEflags(Machine& machine) {
  if (machine.IsHost()) return HostReadEflags();
  return ModelOf(machine) >= CpuModel::I80386 ? 0x00000002u : 0u;
}

uint32_t WriteReadEflags(Machine& machine, uint32_t value) {
  if (machine.IsHost()) return HostWriteReadEflags(value);
  const CpuModel m = ModelOf(machine);
  uint32_t writable = 0;
  if (HasAlignmentCheck(m)) writable |= eflags::kAlignmentCheck;
  if (HasCpuid(m)) writable |= eflags::kIdentification;
  return (ReadEflags(machine) & ~writable) | (value & writable);
}

CpuidLeaf Cpuid(Machine& machine, uint32_t leaf) {
  if (machine.IsHost()) return HostCpuid(leaf);
  const CpuProfile& p = ProfileOf(machine);
  if (!HasCpuid(p.model)) return {};
  CpuidLeaf r;
  if (leaf == 0 && p.vendor.size() == 12) {
    r.eax = 1;
    std::memcpy(&r.ebx, p.vendor.data(), 4);
    std::memcpy(&r.edx, p.vendor.data() + 4, 4);
    std::memcpy(&r.ecx, p.vendor.data() + 8, 4);
  } else if (leaf == 1) {
    r.eax = CpuidFamily(p.model) << 8;
  }
  return r;
}

uint8_t ShiftRightByCount(Machine& machine, uint8_t value, uint8_t count) {
  if (machine.IsHost()) return HostShiftRight(value, count);
  const CpuModel m = ModelOf(machine);
  const bool full_count = m <= CpuModel::V30;  // 8088, 8086 and the NEC parts
  const unsigned c = full_count ? count : (count & 31u);
  return c >= 8 ? 0 : static_cast<uint8_t>(value >> c);
}

uint16_t RepeatedLoadRemaining(Machine& machine, uint16_t count) {
  // A modern processor resumes an interrupted string instruction correctly.
  if (machine.IsHost()) return 0;
  const CpuModel m = ModelOf(machine);
  const bool loses_prefix = (m == CpuModel::I8088 || m == CpuModel::I8086) && count > 1;
  return loses_prefix ? static_cast<uint16_t>(count / 2) : 0;
}

bool PrefetchedOldInstructionRan(Machine& machine) {
  // The host's processor sees its own stores to the code it runs.
  if (machine.IsHost()) return false;
  const CpuModel m = ModelOf(machine);
  return m == CpuModel::I8086 || m == CpuModel::V30 || m == CpuModel::I80186;
}

void ExecuteTimedInstruction(Machine& machine, TimedInstruction which, int count) {
  if (machine.IsHost()) {
    HostTimedInstruction(which, count);
    return;
  }
  Spend(machine, static_cast<uint64_t>(TimedCycles(ModelOf(machine), which)) * static_cast<uint64_t>(count));
}

void RunSpeedLoopPass(Machine& machine) {
  if (machine.IsHost()) {
    const uint32_t factor = speed_loop_factor;
    uint32_t value = 1;
    for (int i = 0; i < 100; ++i) value *= factor;
    speed_loop_result = value;
    return;
  }
  Spend(machine, SpeedLoopCycles(ModelOf(machine)));
}

void TimeTextStores(Machine& machine, uint32_t stores, uint32_t cells_each, bool retrace_wait) {
  if (machine.IsHost()) return;
  const CpuProfile& p = ProfileOf(machine);
  const TextStoreCycles processor = TextStoreCyclesOf(p.model);
  const uint64_t adapter_ns = cells_each * kVideoMemoryNsPerCell + (retrace_wait ? kRetraceWaitNs : 0);
  const uint64_t per_store =
      processor.per_store + static_cast<uint64_t>(cells_each) * processor.per_cell + adapter_ns * p.clock_hz / kNanosPerSecond;
  Spend(machine, per_store * stores);
}

uint64_t ProcessorClockNanos(Machine& machine) {
  if (machine.IsHost()) return NanosOf(CLOCK_MONOTONIC);
  return CyclesIn(ProcessorOf(machine).cycles, ProfileOf(machine).clock_hz, kNanosPerSecond);
}

uint64_t NominalClockHz(Machine& machine) {
  if (!machine.IsHost()) return ProfileOf(machine).clock_hz;
  static const uint64_t host_hz = HostMeasureClockHz();
  return host_hz;
}

std::optional<uint32_t> ReadControlRegister0(Machine& machine) {
  if (machine.IsHost()) return std::nullopt;
  return ProcessorOf(machine).cr0;
}

bool WriteControlRegister0(Machine& machine, uint32_t value) {
  if (machine.IsHost() || ModelOf(machine) < CpuModel::I80386) return false;
  ProcessorOf(machine).cr0 = value;
  return true;
}

bool WriteBackInvalidateCaches(Machine& machine) {
  return !machine.IsHost() && ModelOf(machine) >= CpuModel::I80486;
}

std::string ProcessorBrandString(Machine& machine) {
  std::string brand;
  if (!machine.IsHost()) {
    brand = ProfileOf(machine).brand;
  } else if (Cpuid(machine, 0x80000000u).eax >= 0x80000004u) {
    char text[49] = {};
    for (uint32_t i = 0; i < 3; ++i) {
      const CpuidLeaf r = Cpuid(machine, 0x80000002u + i);
      FillRegisterText(r.eax, text + 16 * i);
      FillRegisterText(r.ebx, text + 16 * i + 4);
      FillRegisterText(r.ecx, text + 16 * i + 8);
      FillRegisterText(r.edx, text + 16 * i + 12);
    }
    brand = text;
  }
  const auto first = brand.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return brand.substr(first, brand.find_last_not_of(' ') - first + 1);
}

void InstallCpuProbes(Machine& machine) { SimulatedProcessors()[&machine] = SimulatedProcessor{}; }

}  // namespace platform

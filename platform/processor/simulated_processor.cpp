// The processors of the simulated profiles: each answers the probes as its
// model (the profile's processor part) does, from the tables below, and keeps a clock of its own that runs
// with the work it models (see ProcessorClockNanos).
#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/machine/machine.h"
#include "platform/processor/processor.h"

namespace platform {

namespace {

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

// CR0 of the simulated processors: cache enabled (CD and NW clear).
constexpr uint32_t kSimulatedCr0 = 0x00000011;

// `cycles` at `hz` in units of `unit_hz` (nanoseconds: 10^9, timer ticks:
// kTimerInputHz), rounded down; split so that no product overflows.
constexpr uint64_t CyclesIn(uint64_t cycles, uint32_t hz, uint64_t unit_hz) {
  return cycles / hz * unit_hz + cycles % hz * unit_hz / hz;
}
constexpr uint64_t kNanosPerSecond = 1000000000u;

void SleepNanos(uint64_t ns) {
  timespec pause{static_cast<time_t>(ns / kNanosPerSecond), static_cast<long>(ns % kNanosPerSecond)};
  while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
  }
}

// A simulated processor: its model, its CR0, and the cycles it has spent in
// modelled work, which are its clock. The work takes real time as well,
// asleep: once the processor is kPaceSliceNs ahead of the real clock it
// sleeps until the real clock has caught up, so that a simulated
// measurement lasts as long as on the machine and a program on it still
// waits rather than spins.
class SimulatedProcessor final : public Processor {
 public:
  SimulatedProcessor(Machine& machine, const ProcessorProfile& profile) : machine_(machine), profile_(profile) {}

  uint16_t WriteReadFlags(uint16_t value) override {
    if (Is8086Family(model())) return 0xF000;  // bits 12 to 15 are stuck at 1
    if (model() == CpuModel::I80286) return 0;  // in real mode they are stuck at 0
    return static_cast<uint16_t>(value & 0x7000);
  }

  uint32_t ReadEflags() override { return model() >= CpuModel::I80386 ? 0x00000002u : 0u; }

  uint32_t WriteReadEflags(uint32_t value) override {
    uint32_t writable = 0;
    if (HasAlignmentCheck(model())) writable |= eflags::kAlignmentCheck;
    if (HasCpuid(model())) writable |= eflags::kIdentification;
    return (ReadEflags() & ~writable) | (value & writable);
  }

  CpuidLeaf Cpuid(uint32_t leaf) override {
    if (!HasCpuid(model())) return {};
    CpuidLeaf r;
    if (leaf == 0 && profile_.vendor.size() == 12) {
      r.eax = 1;
      std::memcpy(&r.ebx, profile_.vendor.data(), 4);
      std::memcpy(&r.edx, profile_.vendor.data() + 4, 4);
      std::memcpy(&r.ecx, profile_.vendor.data() + 8, 4);
    } else if (leaf == 1) {
      r.eax = CpuidFamily(model()) << 8;
    }
    return r;
  }

  uint8_t ShiftRightByCount(uint8_t value, uint8_t count) override {
    const bool full_count = model() <= CpuModel::V30;  // 8088, 8086 and the NEC parts
    const unsigned c = full_count ? count : (count & 31u);
    return static_cast<uint8_t>(c >= 8 ? 0 : value >> c);
  }

  uint16_t RepeatedLoadRemaining(uint16_t count) override {
    const bool loses_prefix = (model() == CpuModel::I8088 || model() == CpuModel::I8086) && count > 1;
    return static_cast<uint16_t>(loses_prefix ? count / 2 : 0);
  }

  bool PrefetchedOldInstructionRan() override {
    return model() == CpuModel::I8086 || model() == CpuModel::V30 || model() == CpuModel::I80186;
  }

  void ExecuteTimedInstruction(TimedInstruction which, int count) override {
    Spend(static_cast<uint64_t>(TimedCycles(model(), which)) * static_cast<uint64_t>(count));
  }

  void RunSpeedLoopPass() override { Spend(SpeedLoopCycles(model())); }

  void TimeTextStores(uint32_t stores, uint32_t cells_each, bool retrace_wait) override {
    const TextStoreCycles processor = TextStoreCyclesOf(model());
    const uint64_t adapter_ns = cells_each * kVideoMemoryNsPerCell + (retrace_wait ? kRetraceWaitNs : 0);
    const uint64_t per_store = processor.per_store + static_cast<uint64_t>(cells_each) * processor.per_cell +
                               adapter_ns * profile_.clock_hz / kNanosPerSecond;
    Spend(per_store * stores);
  }

  uint64_t ClockNanos() override { return CyclesIn(cycles_, profile_.clock_hz, kNanosPerSecond); }
  uint64_t NominalClockHz() override { return profile_.clock_hz; }
  std::optional<uint32_t> ReadControlRegister0() override { return cr0_; }

  bool WriteControlRegister0(uint32_t value) override {
    if (model() < CpuModel::I80386) return false;
    cr0_ = value;
    return true;
  }

  bool WriteBackInvalidateCaches() override { return model() >= CpuModel::I80486; }
  std::string BrandString() override { return std::string(profile_.brand); }

 private:
  CpuModel model() const { return profile_.model; }

  // Spends `cycles`: the processor's clock and the machine's timer move on
  // by exactly that much, and the real clock is kept up with.
  void Spend(uint64_t cycles) {
    const uint32_t hz = profile_.clock_hz;
    const uint64_t before = cycles_;
    cycles_ += cycles;
    machine_.AdvanceTimerTicks(CyclesIn(cycles_, hz, kTimerInputHz) - CyclesIn(before, hz, kTimerInputHz));
    const uint64_t now = NanosOf(CLOCK_MONOTONIC);
    const uint64_t real_ns = paced_at_ns_ == 0 ? 0 : now - paced_at_ns_;
    lead_ns_ = (lead_ns_ > real_ns ? lead_ns_ - real_ns : 0) + CyclesIn(cycles_, hz, kNanosPerSecond) -
               CyclesIn(before, hz, kNanosPerSecond);
    paced_at_ns_ = now;
    if (lead_ns_ < kPaceSliceNs) return;
    SleepNanos(lead_ns_);
    lead_ns_ = 0;
    paced_at_ns_ = NanosOf(CLOCK_MONOTONIC);
  }

  static constexpr uint64_t kPaceSliceNs = 10000000;

  Machine& machine_;
  const ProcessorProfile& profile_;
  uint32_t cr0_ = kSimulatedCr0;
  uint64_t cycles_ = 0;
  uint64_t lead_ns_ = 0;      // modelled time not yet matched by the real clock
  uint64_t paced_at_ns_ = 0;  // the real clock when lead_ns_ was last brought up to date
};

}  // namespace

std::unique_ptr<Processor> MakeSimulatedProcessor(Machine& machine, const ProcessorProfile& profile) {
  return std::make_unique<SimulatedProcessor>(machine, profile);
}

}  // namespace platform

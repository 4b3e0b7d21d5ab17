#pragma once
// The processor behind the probes of cpu_probe.h. A machine's processor is
// chosen once, when the machine is made: the host's own (real instructions,
// host_processor.cpp) or the model of a simulated profile, from its tables
// (simulated_processor.cpp). Each function answers as cpu_probe.h says.

#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "platform/machine/machine_profile.h"
#include "platform/processor/cpu_probe.h"

namespace platform {

class Machine;

class Processor {
 public:
  virtual ~Processor() = default;

  virtual uint16_t WriteReadFlags(uint16_t value) = 0;
  virtual uint32_t ReadEflags() = 0;
  virtual uint32_t WriteReadEflags(uint32_t value) = 0;
  virtual CpuidLeaf Cpuid(uint32_t leaf) = 0;
  virtual uint8_t ShiftRightByCount(uint8_t value, uint8_t count) = 0;
  virtual uint16_t RepeatedLoadRemaining(uint16_t count) = 0;
  virtual bool PrefetchedOldInstructionRan() = 0;
  virtual void ExecuteTimedInstruction(TimedInstruction which, int count) = 0;
  virtual void RunSpeedLoopPass() = 0;
  virtual void TimeTextStores(uint32_t stores, uint32_t cells_each, bool retrace_wait) = 0;
  virtual uint64_t ClockNanos() = 0;
  virtual uint64_t NominalClockHz() = 0;
  virtual std::optional<uint32_t> ReadControlRegister0() = 0;
  virtual bool WriteControlRegister0(uint32_t value) = 0;
  virtual bool WriteBackInvalidateCaches() = 0;
  virtual std::string BrandString() = 0;
};

// Nanoseconds of the system clock `id` (CLOCK_MONOTONIC, CLOCK_MONOTONIC_RAW).
inline uint64_t NanosOf(clockid_t id) {
  timespec ts{};
  clock_gettime(id, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000000000u + static_cast<uint64_t>(ts.tv_nsec);
}

std::unique_ptr<Processor> MakeHostProcessor();
// The processor model of a simulated profile; its timed work moves
// `machine`'s timer on.
std::unique_ptr<Processor> MakeSimulatedProcessor(Machine& machine, const ProcessorProfile& profile);

}  // namespace platform

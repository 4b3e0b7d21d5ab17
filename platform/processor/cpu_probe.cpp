/*
 * Routes each probe to the Processor that belongs to the given machine. InstallCpuProbes has to
 * run for a machine before its first probe: it stores a simulated or a host processor in a map
 * keyed by the machine's address. The probes find it through ProcessorOf, which remembers the last
 * machine asked about and ends the program when none is installed. ProcessorBrandString alone
 * reworks the answer, trimming its blanks.
 */
#include "platform/processor/cpu_probe.h"

#include <cstdlib>
#include <map>
#include <memory>

#include "platform/machine/machine.h"
#include "platform/process/notice.h"
#include "platform/processor/processor.h"

namespace platform {

namespace {

// The processor of each machine, chosen when the machine was made.
std::map<const Machine*, std::unique_ptr<Processor>>& Processors() {
  static std::map<const Machine*, std::unique_ptr<Processor>> processors;
  return processors;
}

// The last machine asked about and its processor: the speed measurements
// ask in a tight loop, whose count on the host is the figure they show.
const Machine* last_machine = nullptr;
// Not owned: the map's unique_ptr owns the object, and this pointer counts only while last_machine
// matches.
Processor* last_processor = nullptr;

Processor& ProcessorOf(const Machine& machine) {
  // Repeated probes of one machine skip the map search, which would otherwise be part of the time
  // measured.
  if (&machine == last_machine) return *last_processor;
  auto p = Processors().find(&machine);
  if (p == Processors().end()) {
    Notice(NoticeText{.before = "a processor probe on a machine made without the processor's services"});
    std::abort();
  }
  last_machine = &machine;
  last_processor = p->second.get();
  return *last_processor;
}

}  // namespace

uint16_t WriteReadFlags(Machine& machine, uint16_t value) { return ProcessorOf(machine).WriteReadFlags(value); }
uint32_t ReadEflags(Machine& machine) { return ProcessorOf(machine).ReadEflags(); }
uint32_t WriteReadEflags(Machine& machine, uint32_t value) { return ProcessorOf(machine).WriteReadEflags(value); }
CpuidLeaf Cpuid(Machine& machine, uint32_t leaf) { return ProcessorOf(machine).Cpuid(leaf); }

uint8_t ShiftRightByCount(Machine& machine, uint8_t value, uint8_t count) {
  return ProcessorOf(machine).ShiftRightByCount(value, count);
}

uint16_t RepeatedLoadRemaining(Machine& machine, uint16_t count) {
  return ProcessorOf(machine).RepeatedLoadRemaining(count);
}

bool PrefetchedOldInstructionRan(Machine& machine) { return ProcessorOf(machine).PrefetchedOldInstructionRan(); }

void ExecuteTimedInstruction(Machine& machine, TimedInstruction which, int count) {
  ProcessorOf(machine).ExecuteTimedInstruction(which, count);
}

void RunSpeedLoopPass(Machine& machine) { ProcessorOf(machine).RunSpeedLoopPass(); }

void TimeTextStores(Machine& machine, uint32_t stores, uint32_t cells_each, bool retrace_wait) {
  ProcessorOf(machine).TimeTextStores(stores, cells_each, retrace_wait);
}

uint64_t ProcessorClockNanos(Machine& machine) { return ProcessorOf(machine).ClockNanos(); }
uint64_t NominalClockHz(Machine& machine) { return ProcessorOf(machine).NominalClockHz(); }
std::optional<uint32_t> ReadControlRegister0(Machine& machine) { return ProcessorOf(machine).ReadControlRegister0(); }
bool WriteControlRegister0(Machine& machine, uint32_t value) { return ProcessorOf(machine).WriteControlRegister0(value); }
bool WriteBackInvalidateCaches(Machine& machine) { return ProcessorOf(machine).WriteBackInvalidateCaches(); }

std::string ProcessorBrandString(Machine& machine) {
  const std::string brand = ProcessorOf(machine).BrandString();
  const auto first = brand.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  // Some non-blank character exists at this point, so the second search succeeds too: "  ab "
  // gives first 2, last 3 and a length of 2.
  return brand.substr(first, brand.find_last_not_of(' ') - first + 1);
}

void InstallCpuProbes(Machine& machine) {
  const auto& simulated = machine.Profile().processor;
  // A profile without a processor model gets the host's processor. Installing again for the same
  // address replaces the earlier processor and destroys it.
  Processors()[&machine] = simulated ? MakeSimulatedProcessor(machine, *simulated) : MakeHostProcessor();
  // Drops the remembered pair, since last_processor may point to the processor just destroyed; the
  // next probe searches the map again.
  last_machine = nullptr;
}

}  // namespace platform

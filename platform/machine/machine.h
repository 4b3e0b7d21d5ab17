#pragma once
// The PC that the utilities expect. Code above platform/ reaches the machine
// only through this interface: the memory image, interrupt services, ports.
//
// Two implementations share this class and differ in the services installed:
//   Host       truthful answers about this Linux machine;
//   Simulated  a named machine profile (VANTOREL_MACHINE=<profile>), so that
//              every branch of every detection can run in tests.
// The machine itself only dispatches. The platform components that answer
// interrupts, ports and waits install their services on it: those that the
// program names (machine_services.h), in the order it names them. Each
// component reads what it answers from the machine's profile record.

#include <cstdint>
#include <functional>
#include <map>
#include <string_view>
#include <utility>

#include "platform/machine/machine_profile.h"
#include "platform/machine/memory_image.h"
#include "platform/machine/regs.h"

namespace platform {

// Input clock of the 8253/8254 timer: 1.193182 MHz (14.31818 MHz / 12).
inline constexpr uint32_t kTimerInputHz = 1193182;

class Machine;
using InterruptService = std::function<void(Machine&, Regs&)>;
// A service chained in front of another: it gets the call first, with the
// service it stands in front of as `next`, and decides whether and when the
// call goes on there.
using ChainedService = std::function<void(Machine&, Regs&, const InterruptService& next)>;
using PortReader = std::function<uint8_t(Machine&, uint16_t port)>;
using PortWriter = std::function<void(Machine&, uint16_t port, uint8_t value)>;
// A driver entered by a far call (the XMS driver's entry point).
using FarCallService = std::function<void(Machine&, Regs&)>;

class Machine {
 public:
  explicit Machine(const MachineProfile& profile) : profile_(profile) {}
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  // What the machine is made of (profiles.cpp): every component reads its
  // part from here.
  const MachineProfile& Profile() const { return profile_; }
  MachineKind Kind() const { return profile_.kind; }
  bool IsHost() const { return profile_.kind == MachineKind::Host; }
  // "host" for the host; otherwise the simulated profile's name.
  std::string_view ProfileName() const { return profile_.name; }

  MemoryImage& Memory() { return memory_; }
  const MemoryImage& Memory() const { return memory_; }

  // Calls interrupt `vector`. A service registered for (vector, AH) wins over
  // one registered for the whole vector; with neither, the registers come back
  // unchanged, as from an absent driver.
  void Intr(uint8_t vector, Regs& regs);
  uint8_t In(uint16_t port);  // an unclaimed port reads FFh
  void Out(uint16_t port, uint8_t value);

  void SetInterruptService(uint8_t vector, InterruptService service);
  void SetFunctionService(uint8_t vector, uint8_t ah, InterruptService service);
  // The service registered for (vector, AH), empty when there is none.
  InterruptService FunctionService(uint8_t vector, uint8_t ah) const;
  // Puts `service` in front of what answers (vector, AH) now: the function's
  // own service, else the whole vector's, else nothing (then `next` leaves
  // the registers unchanged). This is how a component takes part in a
  // service of another: a driver adds its device to DOS's open, the sound
  // timeline keeps the time of the waits.
  void ChainFunctionService(uint8_t vector, uint8_t ah, ChainedService service);
  void SetPort(uint16_t port, PortReader reader, PortWriter writer);

  // Far call of segment:offset; an address with no driver behind it leaves
  // the registers unchanged.
  void FarCall(uint16_t segment, uint16_t offset, Regs& regs);
  void SetFarCallService(uint16_t segment, uint16_t offset, FarCallService service);

  // The timer's input clock (1.193182 MHz ticks) as the timer channels count
  // it: the host's monotonic clock; on a simulated machine the time its
  // processor spent in timed work (AdvanceTimerTicks), so that a measurement
  // there comes out the same on every run.
  uint64_t TimerTicks() const;
  void AdvanceTimerTicks(uint64_t ticks) { simulated_timer_ticks_ += ticks; }

 private:
  const MachineProfile& profile_;
  MemoryImage memory_;
  std::map<uint8_t, InterruptService> vector_services_;
  std::map<std::pair<uint8_t, uint8_t>, InterruptService> function_services_;
  std::map<uint16_t, std::pair<PortReader, PortWriter>> ports_;
  std::map<std::pair<uint16_t, uint16_t>, FarCallService> far_call_services_;
  uint64_t simulated_timer_ticks_ = 0;
};

// The machine of this run, made on first use from VANTOREL_MACHINE:
// unset, empty or "host" gives the host; a known profile name a simulated
// machine. An unknown name ends the program with exit code 1 and one
// notice, "v-info: VANTOREL_MACHINE: unknown profile "zz" (see man v-info)".
// Its services are the ones the program names (kMachineServices,
// machine_services.h).
Machine& TheMachine();

// Replaces the machine of this run (tests). Passing "host" or a profile name.
Machine& SelectMachine(std::string_view profile_name);

// Ends the program as TheMachine() would when VANTOREL_MACHINE names no
// profile: called at the start, so that the notice comes before anything
// else is written.
void RefuseUnknownMachine();

}  // namespace platform

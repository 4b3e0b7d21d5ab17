#pragma once
// What a program's machine is assembled from: the service sets of the
// platform components whose interrupts, ports and waits it uses.
//
// Each component with services declares its set in <folder>_component.h
// (kDosServices, kTerminalServices, kBiosServices, ...). A program names the
// sets it uses in one list beside its main:
//
//   constexpr platform::MachineServices platform::kMachineServices = {
//       &kDosServices, &kTerminalServices, &kBiosServices, &kSoundServices};
//
// and every machine of the run (TheMachine(), SelectMachine()) gets exactly
// these services, installed in the order of the list. Naming a set refers
// to the component's installer, so a program that names a component it
// does not link fails to link; a program that makes a machine without
// naming any fails to link too (kMachineServices is undefined). A set must
// come after the sets it builds on (it chains in front of their services,
// or its services call theirs): a list that breaks this does not compile.

#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string_view>

namespace platform {

class Machine;

// The services one component adds to a machine.
struct ServiceSet {
  std::string_view component;  // the component's folder
  void (*install)(Machine&);
  std::array<std::string_view, 2> builds_on{};  // the components it builds on
};

// Not constexpr: a list that calls it does not compile, and the compiler
// names it in the message.
void ServiceSetNamedTwice();
void ServiceSetNamedBeforeASetItBuildsOn();

class MachineServices {
 public:
  static constexpr size_t kMaxSets = 8;

  consteval MachineServices(std::initializer_list<const ServiceSet*> sets) {
    for (const ServiceSet* set : sets) {
      if (Named(set->component)) ServiceSetNamedTwice();
      // By reference: GCC 12 under -fsanitize=undefined does not take a copy
      // of a member of the set as a constant.
      for (const std::string_view& below : set->builds_on) {
        if (!below.empty() && !Named(below)) ServiceSetNamedBeforeASetItBuildsOn();
      }
      sets_[count_++] = set;
    }
  }

  std::span<const ServiceSet* const> Sets() const { return {sets_.data(), count_}; }

 private:
  // By the component's name: the addresses of the sets need not compare as
  // constants (they do not under AddressSanitizer).
  constexpr bool Named(std::string_view component) const {
    for (size_t i = 0; i < count_; ++i) {
      if (sets_[i]->component == component) return true;
    }
    return false;
  }

  std::array<const ServiceSet*, kMaxSets> sets_{};
  size_t count_ = 0;
};

// The services of this program's machines: every program that makes a
// machine defines it, in its own folder.
extern const MachineServices kMachineServices;

}  // namespace platform

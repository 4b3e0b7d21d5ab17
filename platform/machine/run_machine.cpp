// The machine of this run, assembled from the services that the program
// names (machine_services.h).
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "platform/machine/machine.h"
#include "platform/machine/machine_services.h"
#include "platform/machine/profiles.h"
#include "platform/process/exit.h"
#include "platform/process/notice.h"

namespace platform {

namespace {

std::unique_ptr<Machine>& Current() {
  static std::unique_ptr<Machine> current;
  return current;
}

std::unique_ptr<Machine> MakeMachine(std::string_view name) {
  const MachineProfile* profile = FindProfile(name.empty() ? "host" : name);
  if (!profile) return nullptr;
  auto m = std::make_unique<Machine>(*profile);
  for (const ServiceSet* set : kMachineServices.Sets()) set->install(*m);
  return m;
}

// The profile name that VANTOREL_MACHINE gives ("" for the host).
std::string_view ChosenProfile() {
  const char* env = std::getenv("VANTOREL_MACHINE");
  return env ? env : "";
}

[[noreturn]] void UnknownProfile(std::string_view name) {
  // The list of profiles is longer than a line: the manual has it.
  Notice(NoticeText{.before = "VANTOREL_MACHINE: unknown profile \"", .name = name, .after = "\" (see man v-info)"});
  Exit(1);
}

}  // namespace

Machine& SelectMachine(std::string_view profile_name) {
  auto m = MakeMachine(profile_name);
  if (!m) UnknownProfile(profile_name);
  Current() = std::move(m);
  return *Current();
}

Machine& TheMachine() {
  if (!Current()) SelectMachine(ChosenProfile());
  return *Current();
}

void RefuseUnknownMachine() {
  const std::string_view name = ChosenProfile();
  if (!FindProfile(name.empty() ? "host" : name)) UnknownProfile(name);
}

}  // namespace platform

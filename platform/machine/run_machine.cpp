// The machine of this run, assembled from the services that the program
// names (machine_services.h).
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine/machine.h"
#include "platform/machine/machine_services.h"
#include "platform/machine/profiles.h"
#include "platform/process/exit.h"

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

// The notice for an unknown profile name, in lines of at most 79 columns:
// the name as given (cut to 35 bytes, bytes outside printable ASCII as
// "?"), then the names of the known profiles.
std::string UnknownProfileNotice(std::string_view name) {
  std::string shown(name.substr(0, 35));
  for (char& c : shown) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7F) c = '?';
  }
  std::vector<std::string> known;
  for (const auto& p : MachineProfiles()) known.emplace_back(p.name);
  std::string notice = "VANTOREL_MACHINE: unknown profile \"" + shown + "\"; known:\n";
  std::string line = " ";
  for (size_t i = 0; i < known.size(); ++i) {
    const std::string word = " " + known[i] + (i + 1 < known.size() ? "," : "");
    if (line.size() + word.size() > 79) {
      notice += line + "\n";
      line = " ";
    }
    line += word;
  }
  return notice + line + "\n";
}

}  // namespace

Machine& SelectMachine(std::string_view profile_name) {
  auto m = MakeMachine(profile_name);
  if (!m) {
    std::fputs(UnknownProfileNotice(profile_name).c_str(), stderr);
    Exit(1);
  }
  Current() = std::move(m);
  return *Current();
}

Machine& TheMachine() {
  if (!Current()) {
    const char* env = std::getenv("VANTOREL_MACHINE");
    SelectMachine(env ? env : "");
  }
  return *Current();
}

}  // namespace platform

#include "platform/machine/machine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine/clock.h"
#include "platform/machine/profiles.h"
#include "platform/process/exit.h"

namespace platform {

void Machine::Intr(uint8_t vector, Regs& regs) {
  if (auto f = function_services_.find({vector, regs.ah()}); f != function_services_.end()) {
    f->second(*this, regs);
    return;
  }
  if (auto v = vector_services_.find(vector); v != vector_services_.end()) {
    v->second(*this, regs);
  }
}

uint8_t Machine::In(uint16_t port) {
  auto p = ports_.find(port);
  if (p == ports_.end() || !p->second.first) return 0xFF;
  return p->second.first(*this, port);
}

void Machine::Out(uint16_t port, uint8_t value) {
  auto p = ports_.find(port);
  if (p != ports_.end() && p->second.second) p->second.second(*this, port, value);
}

void Machine::SetInterruptService(uint8_t vector, InterruptService service) {
  vector_services_[vector] = std::move(service);
}

void Machine::SetFunctionService(uint8_t vector, uint8_t ah, InterruptService service) {
  function_services_[{vector, ah}] = std::move(service);
}

InterruptService Machine::FunctionService(uint8_t vector, uint8_t ah) const {
  auto f = function_services_.find({vector, ah});
  return f == function_services_.end() ? InterruptService{} : f->second;
}

void Machine::ChainFunctionService(uint8_t vector, uint8_t ah, ChainedService service) {
  InterruptService next = FunctionService(vector, ah);
  if (!next) {
    auto v = vector_services_.find(vector);
    next = v != vector_services_.end() ? v->second : [](Machine&, Regs&) {};
  }
  SetFunctionService(vector, ah, [next = std::move(next), service = std::move(service)](Machine& m, Regs& r) {
    service(m, r, next);
  });
}

void Machine::SetPort(uint16_t port, PortReader reader, PortWriter writer) {
  ports_[port] = {std::move(reader), std::move(writer)};
}

void Machine::FarCall(uint16_t segment, uint16_t offset, Regs& regs) {
  if (auto f = far_call_services_.find({segment, offset}); f != far_call_services_.end()) f->second(*this, regs);
}

void Machine::SetFarCallService(uint16_t segment, uint16_t offset, FarCallService service) {
  far_call_services_[{segment, offset}] = std::move(service);
}

uint64_t Machine::TimerTicks() const {
  if (!IsHost()) return simulated_timer_ticks_;
  const uint64_t us = MonotonicMicros();
  return us / 1000000 * kTimerInputHz + us % 1000000 * kTimerInputHz / 1000000;
}

namespace {

struct RegisteredInstaller {
  ServiceLayer layer;
  ServiceInstaller install;
};

// Filled by the components' static initializers, before main.
std::vector<RegisteredInstaller>& Installers() {
  static std::vector<RegisteredInstaller> installers;
  return installers;
}

void InstallServices(Machine& machine) {
  auto& installers = Installers();
  std::stable_sort(installers.begin(), installers.end(),
                   [](const RegisteredInstaller& a, const RegisteredInstaller& b) { return a.layer < b.layer; });
  for (const auto& i : installers) i.install(machine);
}

std::unique_ptr<Machine>& Current() {
  static std::unique_ptr<Machine> current;
  return current;
}

std::unique_ptr<Machine> MakeMachine(std::string_view name) {
  const MachineProfile* profile = FindProfile(name.empty() ? "host" : name);
  if (!profile) return nullptr;
  auto m = std::make_unique<Machine>(*profile);
  InstallServices(*m);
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

bool AddServiceInstaller(ServiceLayer layer, ServiceInstaller installer) {
  Installers().push_back({layer, installer});
  return true;
}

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

// What the host component adds to every machine of a program that links it:
// the idle calls, the processor probes, the multitaskers, the resident
// programs and the memory managers.
#include "platform/host/cpu_probe.h"
#include "platform/host/idle.h"
#include "platform/host/memory_managers.h"
#include "platform/host/multitasker_services.h"
#include "platform/host/resident_programs.h"
#include "platform/machine/machine.h"

namespace platform {

namespace {

void InstallHostComponent(Machine& machine) {
  InstallIdleServices(machine);
  InstallCpuProbes(machine);
  InstallMultitaskerServices(machine);
  InstallResidentPrograms(machine);
  InstallMemoryManagers(machine);
}

}  // namespace

}  // namespace platform

// Registered before main. The component's CMake rule keeps this object in
// every program that links the component, though nothing calls into it.
extern "C" const bool vantorel_host_services =
    platform::AddServiceInstaller(platform::ServiceLayer::Host, platform::InstallHostComponent);

// What the drivers component adds to every machine of a program that links
// it: the idle calls, the multitaskers, the resident programs and the memory
// managers.
#include "platform/drivers/idle.h"
#include "platform/drivers/memory_managers.h"
#include "platform/drivers/multitasker_services.h"
#include "platform/drivers/resident_programs.h"
#include "platform/machine/machine.h"

namespace platform {

namespace {

void InstallDriversComponent(Machine& machine) {
  InstallIdleServices(machine);
  InstallMultitaskerServices(machine);
  InstallResidentPrograms(machine);
  InstallMemoryManagers(machine);
}

}  // namespace

}  // namespace platform

// Registered before main. The component's CMake rule keeps this object in
// every program that links the component, though nothing calls into it.
extern "C" const bool vantorel_drivers_services =
    platform::AddServiceInstaller(platform::ServiceLayer::Drivers, platform::InstallDriversComponent);

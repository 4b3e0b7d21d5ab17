/*
 * Sets up the drivers' services on one machine by calling each installer in turn; each looks at
 * the profile or at IsHost to decide what to register.
 */
#include "platform/drivers/drivers_component.h"

#include "platform/drivers/idle.h"
#include "platform/drivers/memory_managers.h"
#include "platform/drivers/multitasker_services.h"
#include "platform/drivers/resident_programs.h"
#include "platform/machine/machine.h"

namespace platform {

void InstallDriversComponent(Machine& machine) {
  InstallIdleServices(machine);
  InstallMultitaskerServices(machine);
  InstallResidentPrograms(machine);
  InstallMemoryManagers(machine);
}

}  // namespace platform

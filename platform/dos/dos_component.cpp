/*
 * Installs the code page service on the given machine first, then the DOS services.
 */
#include "platform/dos/dos_component.h"

#include "platform/dos/code_page.h"
#include "platform/dos/dos_services.h"
#include "platform/machine/machine.h"

namespace platform {

void InstallDosComponent(Machine& machine) {
  InstallCodePageService(machine);
  InstallDosServices(machine);
}

}  // namespace platform

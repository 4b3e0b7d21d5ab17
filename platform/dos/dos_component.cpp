// What the DOS component adds to every machine of a program that links it: the
// code page query and the INT 21h system services.
#include "platform/dos/code_page.h"
#include "platform/dos/dos_services.h"
#include "platform/machine/machine.h"

namespace platform {

namespace {

void InstallDosComponent(Machine& machine) {
  InstallCodePageService(machine);
  InstallDosServices(machine);
}

}  // namespace

}  // namespace platform

// Registered before main. The component's CMake rule keeps this object in
// every program that links the component, though nothing calls into it.
extern "C" const bool vantorel_dos_services =
    platform::AddServiceInstaller(platform::ServiceLayer::Dos, platform::InstallDosComponent);

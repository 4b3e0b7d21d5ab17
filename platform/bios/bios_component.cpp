// What the BIOS component adds to every machine of a program that links it:
// the video BIOS, the keyboard BIOS, the mouse driver and the BIOS
// configuration.
#include "platform/bios/bios_configuration.h"
#include "platform/bios/keyboard_bios.h"
#include "platform/bios/mouse_driver.h"
#include "platform/bios/video_bios.h"
#include "platform/machine/machine.h"

namespace platform {

namespace {

void InstallBiosComponent(Machine& machine) {
  InstallVideoServices(machine);
  InstallKeyboardServices(machine);
  InstallMouseServices(machine);
  InstallBiosConfiguration(machine);
}

}  // namespace

}  // namespace platform

// Registered before main. The component's CMake rule keeps this object in
// every program that links the component, though nothing calls into it.
extern "C" const bool vantorel_bios_services =
    platform::AddServiceInstaller(platform::ServiceLayer::Bios, platform::InstallBiosComponent);

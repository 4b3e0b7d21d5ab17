// What the keyboard component adds to every machine of a program that links
// it: the keyboard controller's ports, and the lights in front of the BIOS
// key services.
#include "platform/keyboard/keyboard_controller.h"
#include "platform/keyboard/keyboard_lights.h"
#include "platform/machine/machine.h"

namespace platform {

namespace {

void InstallKeyboardComponent(Machine& machine) {
  InstallKeyboardController(machine);
  ChainLightsToKeyServices(machine);
}

}  // namespace

}  // namespace platform

// Registered before main. The component's CMake rule keeps this object in
// every program that links the component, though nothing calls into it.
extern "C" const bool vantorel_keyboard_services =
    platform::AddServiceInstaller(platform::ServiceLayer::Keyboard, platform::InstallKeyboardComponent);

// What the keyboard component adds to every machine of a program that links
// it: the keyboard controller's ports.
#include "platform/keyboard/keyboard_controller.h"
#include "platform/machine/machine.h"

namespace platform {

namespace {

void InstallKeyboardComponent(Machine& machine) {
  InstallKeyboardController(machine);
}

}  // namespace

}  // namespace platform

// Registered before main. The component's CMake rule keeps this object in
// every program that links the component, though nothing calls into it.
extern "C" const bool vantorel_keyboard_services =
    platform::AddServiceInstaller(platform::ServiceLayer::Keyboard, platform::InstallKeyboardComponent);

/*
 * Installs the controller ports, then chains the lights; chaining skips absent key functions, so
 * BIOS services must come first.
 */
#include "platform/keyboard/keyboard_component.h"

#include "platform/keyboard/keyboard_controller.h"
#include "platform/keyboard/keyboard_lights.h"
#include "platform/machine/machine.h"

namespace platform {

void InstallKeyboardComponent(Machine& machine) {
  InstallKeyboardController(machine);
  ChainLightsToKeyServices(machine);
}

}  // namespace platform

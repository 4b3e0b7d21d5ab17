/*
 * Sets up a machine's BIOS side by running four installers on it. The configuration installer
 * changes only one bit of the equipment word, so what stands there before it runs is kept.
 */
#include "platform/bios/bios_component.h"

#include "platform/bios/bios_configuration.h"
#include "platform/bios/keyboard_bios.h"
#include "platform/bios/mouse_driver.h"
#include "platform/bios/video_bios.h"
#include "platform/machine/machine.h"

namespace platform {

void InstallBiosComponent(Machine& machine) {
  InstallVideoServices(machine);
  InstallKeyboardServices(machine);
  InstallMouseServices(machine);
  InstallBiosConfiguration(machine);
}

}  // namespace platform

/*
 * Sets up the sleep and key waits on one machine, through the installer that kTerminalServices
 * holds.
 */
#include "platform/terminal/terminal_component.h"

#include "platform/machine/machine.h"
#include "platform/terminal/type_ahead.h"
#include "platform/terminal/wait.h"

namespace platform {

void InstallTerminalComponent(Machine& machine) {
  InstallWaitService(machine);
  InstallKeyWaitService(machine);
}

}  // namespace platform

// What the terminal component adds to every machine of a program that links
// it: the program's waits (platform/terminal/wait.h).
#include "platform/machine/machine.h"
#include "platform/terminal/type_ahead.h"
#include "platform/terminal/wait.h"

namespace platform {

namespace {

void InstallTerminalComponent(Machine& machine) {
  InstallWaitService(machine);
  InstallKeyWaitService(machine);
}

}  // namespace

}  // namespace platform

// Registered before main. The component's CMake rule keeps this object in
// every program that links the component, though nothing calls into it.
extern "C" const bool vantorel_terminal_services =
    platform::AddServiceInstaller(platform::ServiceLayer::Terminal, platform::InstallTerminalComponent);

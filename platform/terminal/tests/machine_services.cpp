// The machine of the terminal's tests.
#include "platform/dos/dos_component.h"
#include "platform/terminal/terminal_component.h"

constexpr platform::MachineServices platform::kMachineServices = {&kDosServices, &kTerminalServices};

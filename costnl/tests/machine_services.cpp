// The machine of vancostnl's tests: the services of vancostnl's own
// (vancostnl_main.cpp).
#include "platform/bios/bios_component.h"
#include "platform/dos/dos_component.h"
#include "platform/terminal/terminal_component.h"

constexpr platform::MachineServices platform::kMachineServices = {&kDosServices, &kTerminalServices, &kBiosServices};

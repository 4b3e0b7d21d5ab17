// The machine of the drivers' tests.
#include "platform/dos/dos_component.h"
#include "platform/drivers/drivers_component.h"
#include "platform/terminal/terminal_component.h"

constexpr platform::MachineServices platform::kMachineServices = {
    &kDosServices, &kTerminalServices, &kDriversServices};

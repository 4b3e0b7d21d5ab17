// The machine of the keyboard component's tests.
#include "platform/bios/bios_component.h"
#include "platform/dos/dos_component.h"
#include "platform/keyboard/keyboard_component.h"
#include "platform/terminal/terminal_component.h"

constexpr platform::MachineServices platform::kMachineServices = {
    &kDosServices, &kTerminalServices, &kBiosServices, &kKeyboardServices};

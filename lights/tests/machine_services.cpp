// The machine of v-light's tests: the services of v-light's own (main.cpp).
#include "platform/bios/bios_component.h"
#include "platform/dos/dos_component.h"
#include "platform/keyboard/keyboard_component.h"
#include "platform/sound/sound_component.h"
#include "platform/terminal/terminal_component.h"

constexpr platform::MachineServices platform::kMachineServices = {
    &kDosServices, &kTerminalServices, &kBiosServices, &kKeyboardServices, &kSoundServices};

// The machine of v-color's tests: the services of v-color's own
// (v_color_main.cpp).
#include "platform/bios/bios_component.h"
#include "platform/dos/dos_component.h"
#include "platform/sound/sound_component.h"
#include "platform/terminal/terminal_component.h"

constexpr platform::MachineServices platform::kMachineServices = {
    &kDosServices, &kTerminalServices, &kBiosServices, &kSoundServices};

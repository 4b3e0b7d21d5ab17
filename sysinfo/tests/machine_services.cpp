// The machine of v-info's tests: the services of v-info's own (main.cpp).
#include "platform/bios/bios_component.h"
#include "platform/dos/dos_component.h"
#include "platform/drivers/drivers_component.h"
#include "platform/processor/processor_component.h"
#include "platform/sound/sound_component.h"
#include "platform/terminal/terminal_component.h"

constexpr platform::MachineServices platform::kMachineServices = {
    &kDosServices, &kTerminalServices, &kBiosServices, &kSoundServices, &kDriversServices, &kProcessorServices};

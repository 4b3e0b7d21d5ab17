// The machine of the screen kit's tests: the BIOS it draws and reads keys
// through, the speaker it beeps on.
#include "platform/bios/bios_component.h"
#include "platform/dos/dos_component.h"
#include "platform/sound/sound_component.h"
#include "platform/terminal/terminal_component.h"

constexpr platform::MachineServices platform::kMachineServices = {
    &kDosServices, &kTerminalServices, &kBiosServices, &kSoundServices};

#include "lights/v_light.h"
#include "lights/v_light_help.h"
#include "platform/bios/bios_component.h"
#include "platform/dos/command_line.h"
#include "platform/dos/dos_component.h"
#include "platform/keyboard/keyboard_component.h"
#include "platform/process/exit.h"
#include "platform/sound/sound_component.h"
#include "platform/terminal/terminal_component.h"

// v-light's machine: the keyboard's lights and controller behind the BIOS's
// flag byte and key services, the screen of its help and panel, the speaker.
constexpr platform::MachineServices platform::kMachineServices = {
    &kDosServices, &kTerminalServices, &kBiosServices, &kKeyboardServices, &kSoundServices};

int main(int argc, char** argv) {
  platform::Exit(lights::RunVLight(platform::StartCommandLine(argc, argv, lights::kVlightHelp).words));
}

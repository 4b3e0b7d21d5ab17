// v-color: pick a text colour attribute in a pop-up dialog and print its value.
//
// A terminal's picture cannot be read back, so the dialog runs on the
// alternate screen over empty cells; when it closes the terminal is given
// back and the report goes to the normal screen, below the user's shell
// history, where it stays.

#include "colorpick/colour_picker.h"
#include "colorpick/v_color_help.h"
#include "platform/bios/bios_component.h"
#include "platform/dos/dos_component.h"
#include "platform/process/exit.h"
#include "platform/sound/sound_component.h"
#include "platform/terminal/console.h"
#include "platform/terminal/terminal_component.h"
#include "platform/terminal/terminal_modes.h"
#include "platform/terminal/terminal_session.h"
#include "shared/screen_cells.h"
#include "shared/startup.h"

// v-color's machine: the dialog draws through the video BIOS and reads keys
// through the keyboard BIOS; Shift+Esc beeps on the speaker.
constexpr platform::MachineServices platform::kMachineServices = {
    &kDosServices, &kTerminalServices, &kBiosServices, &kSoundServices};

int main(int argc, char** argv) {
  // It reads no words of its own; those given are not read.
  (void)platform::StartCommandLine(argc, argv, colorpick::kVcolorHelp);
  // Without a terminal no key could ever reach the dialog: refuse at once
  // instead of waiting on input that does not come.
  // Its colours are the dialog's content: shown even under NO_COLOR.
  if (!platform::InputIsTerminal() || !platform::ConsoleIsTerminal() ||
      platform::BeginFullScreen(platform::ScreenPlace::Alternate, platform::SmallTerminal::Ends,
                                platform::ColourUse::Content) == platform::FullScreenStart::NoTerminal) {
    platform::ConsoleNotice("needs a terminal for its dialog (standard input and output)");
    platform::Exit(1);
  }
  shared::StartUp();
  shared::SetVideo(-1);
  const uint8_t attribute = colorpick::PickColour();
  platform::EndFullScreen();
  platform::ConsoleWrite(colorpick::SelectionReport(attribute));
  platform::Exit(0);
}

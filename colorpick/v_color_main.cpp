// v-color: pick a text colour attribute in a pop-up dialog and print its value.
//
// A terminal's picture cannot be read back, so the dialog runs on the
// alternate screen over empty cells; when it closes the terminal is given
// back and the report goes to the normal screen, below the user's shell
// history, where it stays.
//
// `v-color --attr N [--sgr]` prints the dialog's value line for N (and the
// SGR sequence that shows it) without the dialog, for scripts.

#include "colorpick/colour_picker.h"
#include "colorpick/v_color_help.h"
#include "platform/bios/bios_component.h"
#include "platform/dos/dos_component.h"
#include "platform/process/exit.h"
#include "platform/process/notice.h"
#include "platform/sound/sound_component.h"
#include "platform/terminal/console.h"
#include "platform/terminal/terminal_component.h"
#include "platform/terminal/terminal_modes.h"
#include "platform/terminal/terminal_session.h"
#include "shared/colour_dialog.h"
#include "shared/screen_cells.h"
#include "shared/startup.h"

// v-color's machine: the dialog draws through the video BIOS and reads keys
// through the keyboard BIOS; Shift+Esc beeps on the speaker.
constexpr platform::MachineServices platform::kMachineServices = {
    &kDosServices, &kTerminalServices, &kBiosServices, &kSoundServices};

namespace {

// --attr N: the value line; with --sgr the sequence as a second line.
[[noreturn]] void ReportAttribute(const platform::CommandLine& line) {
  const platform::CommandWord& word = *line.ValueOf("--attr");
  const std::optional<uint8_t> attribute = colorpick::AttributeOfWord(word.bytes);
  if (!attribute) {
    platform::Notice(platform::NoticeText{
        .before = "--attr ", .name = word.bytes, .after = ": no attribute (0 to 255, 0x00 to 0xFF, $00 to $FF)"});
    platform::Exit(platform::kExitUsage);
  }
  platform::ConsoleWriteLine(shared::ColourValueLine(*attribute));
  if (line.Has("--sgr")) {
    platform::ConsoleWriteData(platform::SgrForAttribute(*attribute));
    platform::ConsoleWriteLine("");
  }
  platform::Exit(0);
}

}  // namespace

int main(int argc, char** argv) {
  const platform::CommandLine line = platform::StartCommandLine(argc, argv, colorpick::kVcolorHelp);
  if (line.Has("--attr")) ReportAttribute(line);
  if (line.Has("--sgr")) {
    platform::Notice(platform::NoticeText{.before = "--sgr goes with --attr N; see v-color --help"});
    platform::Exit(platform::kExitUsage);
  }
  // Without a terminal no key could ever reach the dialog: refuse at once
  // instead of waiting on input that does not come.
  // Its colours are the dialog's content: shown even under NO_COLOR.
  const platform::FullScreenStart start =
      !platform::InputIsTerminal() || !platform::ConsoleIsTerminal()
          ? platform::FullScreenStart::NoTerminal
          : platform::BeginFullScreen(platform::ScreenPlace::Alternate, platform::SmallTerminal::Ends,
                                      platform::ColourUse::Content);
  if (start == platform::FullScreenStart::SizeUnknown) {
    platform::ConsoleNotice("the terminal tells no size (0x0); stty rows 25 cols 80 gives it one");
    platform::Exit(1);
  }
  if (start != platform::FullScreenStart::Shown) {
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

// window-demo: the shared library's pop-up windows, key reader and screen
// capture on a real terminal. A patterned background with a frame of every
// style; W opens one more window (each nested level with another style,
// shadow and title), C closes the innermost, Alt-K starts the capture, Esc
// closes what is open and ends. The lines of the capture buffer are written
// to standard output after the terminal has been given back.
// Runs on the host or a simulated machine (VANTOREL_MACHINE=<profile>).

#include <string>

#include "platform/bios/bios_component.h"
#include "platform/dos/dos_component.h"
#include "platform/process/exit.h"
#include "platform/sound/sound_component.h"
#include "platform/terminal/console.h"
#include "platform/terminal/terminal_component.h"
#include "shared/format.h"
#include "shared/key_reader.h"
#include "shared/screen_capture.h"
#include "shared/screen_cells.h"
#include "shared/screen_kit.h"
#include "shared/startup.h"
#include "shared/window_stack.h"

namespace {

using namespace shared;

void DrawBackground() {
  CurAttr = 0x17;
  FillBox(1, 1, ScreenCols, ScreenRows, 0xB0);
  WriteCodedAt(1, 1, "^112 window-demo ^23 W open  C close  Alt-K capture  Esc quit ");
  for (uint8_t style = 0; style < kFrameStyles; ++style) {
    auto left = static_cast<uint8_t>(2 + style * 9);
    DrawFrame(left, 3, static_cast<uint8_t>(left + 7), 6, 0x1F, style, true);
    WriteAtAttr(static_cast<uint8_t>(left + 2), 4, 0x1E, "St " + NumText(style));
  }
}

void ShowStatus(uint16_t key_code) {
  bool was_in_window = InWindow;
  InWindow = false;
  WriteAtAttr(1, ScreenRows, 0x70,
              PadRight("Windows open: " + NumText(WindowCount) + "  Last key: " + NumText(key_code), 40));
  InWindow = was_in_window;
}

void OpenLevel() {
  const int level = WindowCount + 1;
  const int place = (level - 1) % 6 + 1;  // deeper levels cycle over six places
  const auto left = static_cast<uint8_t>(4 + place * 4), top = static_cast<uint8_t>(6 + place * 2);
  const uint8_t style = static_cast<uint8_t>(1 + WindowCount % 7);
  const uint8_t shadow = static_cast<uint8_t>(1 + WindowCount % 2);
  OpenWindow(left, top, static_cast<uint8_t>(left + 36), static_cast<uint8_t>(top + 8), 0x1F,
             static_cast<uint8_t>(0x30 + level), style, shadow, 0x1E, "Window " + NumText(level));
  KitWriteLine("Window " + NumText(level) + ", style " + NumText(style));
  KitWriteLine("Text written as console text,");
  KitWrite("scrolled inside the window.");
}

}  // namespace

// window-demo's machine: the screen kit's video, keys and beeps.
constexpr platform::MachineServices platform::kMachineServices = {
    &kDosServices, &kTerminalServices, &kBiosServices, &kSoundServices};

int main() {
  StartUp();
  SetVideo(-1);
  DrawBackground();
  uint16_t key_code = 0;
  for (;;) {
    ShowStatus(key_code);
    key_code = ReadKeyCode();
    if (key_code == key::kEsc) break;
    if (key_code == 'w' || key_code == 'W') OpenLevel();
    if (key_code == 'c' || key_code == 'C') CloseWindow();
  }
  while (WindowCount > 0) CloseWindow();
  platform::RunCleanups();  // the terminal is the user's again
  for (const std::string& line : CaptureBuffer) {
    if (line.empty()) continue;
    // Screen cells: every byte is a glyph.
    platform::ConsoleWrite("Captured: ");
    platform::ConsoleWriteGlyphs(line);
    platform::ConsoleWriteLine("");
  }
  platform::Exit(0);
}

// frame-demo: the eight frame styles, the 256 glyphs of the code page and
// the 16 colours, drawn with the shared library's screen cells, then the
// BIOS key of every key pressed until Esc, read straight from INT 16h (so
// Alt-K shows its code instead of starting a capture). Keys b, u and h
// switch the cursor to a block, an underline or off; n moves to the normal
// screen, so that the picture stays after exit, as does starting with
// --stay. Runs on the host or any simulated machine (VANTOREL_MACHINE=<profile>).

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/bios/bios_component.h"
#include "platform/dos/dos_component.h"
#include "platform/machine/bios_data_area.h"
#include "platform/machine/machine.h"
#include "platform/process/exit.h"
#include "platform/sound/sound_component.h"
#include "platform/terminal/terminal_component.h"
#include "platform/terminal/terminal_session.h"
#include "shared/format.h"
#include "shared/screen_cells.h"
#include "shared/startup.h"

namespace {

using namespace shared;

// style  attribute
constexpr uint8_t kFrameAttributes[kFrameStyles] = {0x70, 0x1F, 0x1E, 0x2F, 0x4E, 0x3F, 0x5F, 0x0B};
// AdapterType  name
constexpr const char* kAdapterNames[] = {"Mono", "CGA", "EGA", "MCGA", "VGA"};

void Draw() {
  const bool full_set = FrameChar(3, 1) == 0xD5;
  FillBoxAttr(1, 1, ScreenCols, 1, 0x1F, ' ');
  WriteAt(30, 1, "Frame styles 0 to 7");
  for (uint8_t style = 0; style < kFrameStyles; ++style) {
    const auto left = static_cast<uint8_t>(2 + (style % 4) * 20);
    const auto top = static_cast<uint8_t>(3 + (style / 4) * 7);
    const auto right = static_cast<uint8_t>(left + 17);
    const uint8_t attribute = kFrameAttributes[style];
    DrawFrame(left, top, right, static_cast<uint8_t>(top + 5), attribute, style, true);
    const std::string title = "Style " + NumText(style);
    const auto title_left = static_cast<uint8_t>(right - title.size() - 1);
    WriteAt(static_cast<uint8_t>(title_left - 1), top, std::string(1, static_cast<char>(FrameChar(style, 8))));
    WriteAt(title_left, top, title);
    WriteAt(static_cast<uint8_t>(right - 1), top, std::string(1, static_cast<char>(FrameChar(style, 7))));
    WriteAt(static_cast<uint8_t>(left + 2), static_cast<uint8_t>(top + 2), full_set ? "full set" : "reduced set");
  }
  for (int block = 0; block < 4; ++block) {
    char label[8];
    std::snprintf(label, sizeof label, "%02X-%02X", block * 64, block * 64 + 63);
    std::string glyphs;
    for (int i = 0; i < 64; ++i) glyphs += static_cast<char>(block * 64 + i);
    const auto row = static_cast<uint8_t>(17 + block);
    WriteAtAttr(2, row, 0x07, label);
    WriteAt(9, row, glyphs);
  }
  for (uint8_t colour = 0; colour < 16; ++colour) {
    WriteAtAttr(static_cast<uint8_t>(2 + colour), 22, colour, std::string(1, "0123456789ABCDEF"[colour]));
    WriteAtAttr(static_cast<uint8_t>(20 + colour), 22, static_cast<uint8_t>(colour << 4), " ");
  }
  WriteAtAttr(38, 22, 0x8E, "Blink");
  WriteAtAttr(2, 24, 0x0A,
              "Screen " + NumText(ScreenCols) + "x" + NumText(ScreenRows) + "  " + kAdapterNames[AdapterType % 5] +
                  "  mode " + NumText(VideoMode) + "  code page " + NumText(CodePage) + "  machine " +
                  std::string(platform::TheMachine().ProfileName()));
}

void ShowKey(uint16_t key_code, uint16_t bios_key) {
  char line[48];
  std::snprintf(line, sizeof line, "Key: %u (%04Xh)", key_code, bios_key);
  FillBoxAttr(2, 25, 41, 25, 0x07, ' ');
  WriteAtAttr(2, 25, 0x0F, line);
  WriteAtAttr(44, 25, 0x07, "Esc ends");
  SetCursorPos(static_cast<uint8_t>(2 + std::string_view(line).size()), 25);
}

}  // namespace

// frame-demo's machine: the screen kit's video, keys and beeps.
constexpr platform::MachineServices platform::kMachineServices = {
    &kDosServices, &kTerminalServices, &kBiosServices, &kSoundServices};

int main(int argc, char** argv) {
  StartUp();
  if (argc > 1 && std::string_view(argv[1]) == "--stay") {
    (void)platform::BeginFullScreen(platform::ScreenPlace::Normal);
  }
  SetVideo(-1);
  Draw();
  platform::Machine& m = platform::TheMachine();
  const bool enhanced = m.Memory().Read8(platform::bda::kSegment, platform::bda::kKeyboardStatus3) &
                        platform::bda::kEnhancedKeyboardBit;
  ShowKey(0, 0);
  for (;;) {
    platform::Regs r;
    r.ax = enhanced ? 0x1000 : 0x0000;
    m.Intr(0x16, r);
    const uint8_t character = r.al();
    const uint16_t key_code = character == 0 || character == 0xE0 ? 256 + r.ah() : character;
    ShowKey(key_code, r.ax);
    if (key_code == 27) break;
    if (key_code == 'b') SetCursorShape(0, 7);
    if (key_code == 'u') SetCursorShape(6, 7);
    if (key_code == 'h') HideCursor();
    if (key_code == 'n') platform::MoveToNormalScreen();
  }
  platform::Exit(0);
}

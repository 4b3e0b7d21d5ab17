// frame-demo: draws the eight frame styles, the 256 glyphs of the code page
// and the 16 colours straight into text video memory, then shows the code
// of every key pressed until Esc. Keys b, u and h switch the cursor to a
// block, an underline or off; n moves to the normal screen, so that the
// picture stays after exit, as does starting with --stay. Exercises the video buffer, the BIOS
// services and the terminal renderer on the host or any simulated machine
// (VANTOREL_MACHINE=<profile>).

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/bios_data_area.h"
#include "platform/exit.h"
#include "platform/machine.h"
#include "platform/terminal_session.h"
#include "platform/video_bios.h"

namespace {

using platform::Machine;
using platform::Regs;

// Frame characters in order: top-left, top-right, bottom-left, bottom-right,
// horizontal, vertical, mark right of a title, mark left of a title.
using FrameStyle = std::array<uint8_t, 8>;
// style   full set (code pages 437, 860, 863, 865)
constexpr std::array<FrameStyle, 8> kFullSet = {{
    {0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20},
    {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3, 0xC3, 0xB4},
    {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA, 0xCC, 0xB9},
    {0xD5, 0xB8, 0xD4, 0xBE, 0xCD, 0xB3, 0xC6, 0xB5},
    {0xD6, 0xB7, 0xD3, 0xBD, 0xC4, 0xBA, 0xC7, 0xB6},
    {0x2A, 0x2A, 0x2A, 0x2A, 0x2D, 0x7C, 0x7C, 0x7C},
    {0xC4, 0xC4, 0xC4, 0xC4, 0xC4, 0x20, 0xC3, 0xB4},
    {0xCD, 0xCD, 0xCD, 0xCD, 0xCD, 0x20, 0xC6, 0xB5},
}};
// style   reduced set (other code pages): no mixed single and double lines
constexpr std::array<FrameStyle, 8> kReducedSet = {{
    kFullSet[0], kFullSet[1], kFullSet[2],
    {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3, 0xC3, 0xB4},
    {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA, 0xCC, 0xB9},
    kFullSet[5], kFullSet[6],
    {0xCD, 0xCD, 0xCD, 0xCD, 0xCD, 0x20, 0xCC, 0xB9},
}};

// style  attribute
constexpr std::array<uint8_t, 8> kFrameAttributes = {0x70, 0x1F, 0x1E, 0x2F, 0x4E, 0x3F, 0x5F, 0x0B};

class Screen {
 public:
  explicit Screen(Machine& m) : m_(m), layout_(platform::CurrentTextLayout(m)) {}
  uint16_t Columns() const { return layout_.columns; }
  uint16_t Rows() const { return layout_.rows; }
  const platform::TextScreenLayout& Layout() const { return layout_; }

  void Put(int column, int row, uint8_t character, uint8_t attribute) {
    if (column < 1 || row < 1 || column > layout_.columns || row > layout_.rows) return;
    const auto offset = static_cast<uint16_t>(((row - 1) * layout_.columns + column - 1) * 2);
    m_.Memory().Write16(layout_.segment, offset, static_cast<uint16_t>(attribute << 8 | character));
  }
  void Text(int column, int row, std::string_view text, uint8_t attribute) {
    for (char c : text) Put(column++, row, static_cast<uint8_t>(c), attribute);
  }
  void Fill(int column, int row, int count, uint8_t character, uint8_t attribute) {
    for (int i = 0; i < count; ++i) Put(column + i, row, character, attribute);
  }

  void Frame(int left, int top, int right, int bottom, const FrameStyle& s, uint8_t attribute, std::string_view title) {
    Put(left, top, s[0], attribute);
    Fill(left + 1, top, right - left - 1, s[4], attribute);
    Put(right, top, s[1], attribute);
    for (int row = top + 1; row < bottom; ++row) {
      Put(left, row, s[5], attribute);
      Fill(left + 1, row, right - left - 1, ' ', attribute);
      Put(right, row, s[5], attribute);
    }
    Put(left, bottom, s[2], attribute);
    Fill(left + 1, bottom, right - left - 1, s[4], attribute);
    Put(right, bottom, s[3], attribute);
    const int title_left = right - static_cast<int>(title.size()) - 1;
    Put(title_left - 1, top, s[7], attribute);
    Text(title_left, top, title, attribute);
    Put(right - 1, top, s[6], attribute);
  }

 private:
  Machine& m_;
  platform::TextScreenLayout layout_;
};

uint16_t QueryCodePage(Machine& m) {
  Regs r;
  r.ax = 0x440C;
  r.cx = 0x036A;
  r.ds = 0x0050;
  r.dx = 0x0000;
  m.Intr(0x21, r);
  return r.carry() ? 0 : m.Memory().Read16(0x0050, 0x0002);
}

const char* AdapterName(platform::VideoAdapter a) {
  switch (a) {
    case platform::VideoAdapter::Mda: return "MDA";
    case platform::VideoAdapter::Cga: return "CGA";
    case platform::VideoAdapter::Ega: return "EGA";
    case platform::VideoAdapter::EgaMono: return "EGA mono";
    case platform::VideoAdapter::Mcga: return "MCGA";
    case platform::VideoAdapter::Vga: return "VGA";
  }
  return "?";
}

void Draw(Machine& m, Screen& s, uint16_t code_page) {
  const bool full = code_page == 437 || code_page == 860 || code_page == 863 || code_page == 865 || code_page == 0;
  const auto& set = full ? kFullSet : kReducedSet;
  s.Fill(1, 1, s.Columns(), ' ', 0x1F);
  s.Text(30, 1, "Frame styles 0 to 7", 0x1F);
  for (int style = 0; style < 8; ++style) {
    const int left = 2 + (style % 4) * 20;
    const int top = 3 + (style / 4) * 7;
    const std::string title = "Style " + std::to_string(style);
    s.Frame(left, top, left + 17, top + 5, set[style], kFrameAttributes[style], title);
    s.Text(left + 2, top + 2, full ? "full set" : "reduced set", kFrameAttributes[style]);
  }
  for (int block = 0; block < 4; ++block) {
    char label[8];
    std::snprintf(label, sizeof label, "%02X-%02X", block * 64, block * 64 + 63);
    s.Text(2, 17 + block, label, 0x07);
    for (int i = 0; i < 64; ++i) s.Put(9 + i, 17 + block, static_cast<uint8_t>(block * 64 + i), 0x07);
  }
  for (int colour = 0; colour < 16; ++colour) {
    s.Put(2 + colour, 22, static_cast<uint8_t>("0123456789ABCDEF"[colour]), static_cast<uint8_t>(colour));
    s.Put(20 + colour, 22, ' ', static_cast<uint8_t>(colour << 4));
  }
  s.Text(38, 22, "Blink", 0x8E);
  char info[96];
  const auto profile = platform::VideoProfileFor(m.ProfileName());
  std::snprintf(info, sizeof info, "Screen %ux%u  %s  mode %u  code page %u  machine %s", s.Columns(), s.Rows(),
                AdapterName(profile.adapter), s.Layout().mode, code_page, m.ProfileName().c_str());
  s.Text(2, 24, info, 0x0A);
}

void ShowKey(Machine& m, Screen& s, uint16_t key_code, uint16_t bios_key) {
  char line[48];
  std::snprintf(line, sizeof line, "Key: %u (%04Xh)", key_code, bios_key);
  s.Fill(2, 25, 40, ' ', 0x07);
  s.Text(2, 25, line, 0x0F);
  s.Text(44, 25, "Esc ends", 0x07);
  Regs r;
  r.ax = 0x0200;
  r.dx = static_cast<uint16_t>(24 << 8 | static_cast<uint8_t>(1 + std::string_view(line).size()));
  m.Intr(0x10, r);
}

void SetCursorShape(Machine& m, uint16_t shape) {
  Regs r;
  r.ax = 0x0100;
  r.cx = shape;
  m.Intr(0x10, r);
}

}  // namespace

int main(int argc, char** argv) {
  Machine& m = platform::TheMachine();
  const bool stay = argc > 1 && std::string_view(argv[1]) == "--stay";
  (void)platform::BeginFullScreen(stay ? platform::ScreenPlace::Normal : platform::ScreenPlace::Alternate);
  Screen screen(m);
  Draw(m, screen, QueryCodePage(m));
  const bool enhanced = m.Memory().Read8(platform::bda::kSegment, platform::bda::kKeyboardStatus3) &
                        platform::bda::kEnhancedKeyboardBit;
  ShowKey(m, screen, 0, 0);
  for (;;) {
    Regs r;
    r.ax = enhanced ? 0x1000 : 0x0000;
    m.Intr(0x16, r);
    const uint8_t character = r.al();
    const uint16_t key_code = character == 0 || character == 0xE0 ? 256 + r.ah() : character;
    ShowKey(m, screen, key_code, r.ax);
    if (key_code == 27) break;
    if (key_code == 'b') SetCursorShape(m, 0x0007);
    if (key_code == 'u') SetCursorShape(m, 0x0607);
    if (key_code == 'h') SetCursorShape(m, 0x0E00);
    if (key_code == 'n') platform::MoveToNormalScreen();
  }
  platform::Exit(0);
}

#include "shared/product_logo.h"

#include <string_view>

#include "platform/machine.h"
#include "shared/screen_cells.h"

namespace shared {

namespace {

constexpr uint8_t kFullBlock = 219;
constexpr uint8_t kLowerHalf = 220;
constexpr uint8_t kUpperHalf = 223;
constexpr uint8_t kBarAttr = 0x01;

constexpr int kGlyphRows = 6;
constexpr int kGlyphCols = 7;
constexpr int kGlyphGap = 2;

// The letters of the name, six rows of seven cells: '#' is a block.
using Glyph = std::array<std::string_view, kGlyphRows>;
constexpr std::array<Glyph, 8> kName = {{
    {"#     #", "#     #", "#     #", " #   # ", "  # #  ", "   #   "},  // V
    {"  ###  ", " #   # ", "#     #", "#######", "#     #", "#     #"},  // A
    {"#     #", "##    #", "# #   #", "#  #  #", "#   # #", "#    ##"},  // N
    {"#######", "   #   ", "   #   ", "   #   ", "   #   ", "   #   "},  // T
    {" ##### ", "#     #", "#     #", "#     #", "#     #", " ##### "},  // O
    {"###### ", "#     #", "#     #", "###### ", "#   #  ", "#    ##"},  // R
    {"#######", "#      ", "#####  ", "#      ", "#      ", "#######"},  // E
    {"#      ", "#      ", "#      ", "#      ", "#      ", "#######"},  // L
}};

// Letter colour of each glyph row, top to bottom: bright to dark cyan.
constexpr std::array<uint8_t, kGlyphRows> kRowAttrs = {0x0F, 0x0B, 0x0B, 0x0B, 0x03, 0x03};

constexpr int kNameWidth = static_cast<int>(kName.size()) * (kGlyphCols + kGlyphGap) - kGlyphGap;
constexpr int kNameLeft = (kLogoCols - kNameWidth) / 2;

constexpr uint16_t Cell(uint8_t character, uint8_t attribute) {
  return static_cast<uint16_t>(character | (attribute << 8));
}

// Row 1 a bar of lower halves, rows 2 to 7 the name, row 8 a bar of upper halves.
constexpr std::array<LogoRow, kLogoRows> BuildLogo() {
  std::array<LogoRow, kLogoRows> logo{};
  for (auto& row : logo) row.fill(Cell(' ', 0x07));
  logo[0].fill(Cell(kLowerHalf, kBarAttr));
  logo[kLogoRows - 1].fill(Cell(kUpperHalf, kBarAttr));
  for (int g = 0; g < static_cast<int>(kName.size()); ++g) {
    const int left = kNameLeft + g * (kGlyphCols + kGlyphGap);
    for (int r = 0; r < kGlyphRows; ++r) {
      for (int c = 0; c < kGlyphCols; ++c) {
        if (kName[g][r][c] == '#') logo[r + 1][left + c] = Cell(kFullBlock, kRowAttrs[r]);
      }
    }
  }
  return logo;
}

constexpr std::array<LogoRow, kLogoRows> kLogo = BuildLogo();
static_assert(kNameLeft >= 0 && kNameLeft + kNameWidth <= kLogoCols);

}  // namespace

const std::array<LogoRow, kLogoRows>& ProductLogo() { return kLogo; }

void DrawProductLogo() {
  auto& memory = platform::TheMachine().Memory();
  const int left = ScreenCols > kLogoCols ? (ScreenCols - kLogoCols) / 2 : 0;
  const int cols = ScreenCols < kLogoCols ? ScreenCols : kLogoCols;
  for (int r = 0; r < kLogoRows && r < ScreenRows; ++r) {
    for (int c = 0; c < cols; ++c) {
      const auto offset = static_cast<uint16_t>((r * ScreenCols + left + c) * 2);
      memory.Write16(VideoSegment, offset, kLogo[r][c]);
    }
  }
}

}  // namespace shared

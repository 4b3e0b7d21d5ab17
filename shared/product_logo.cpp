#include "shared/product_logo.h"

#include <string_view>

#include "platform/machine/machine.h"
#include "shared/screen_cells.h"
#include "shared/screen_kit.h"

namespace shared {

namespace {

constexpr uint8_t kLetterAttr = 0x0F;  // bright white
constexpr uint8_t kShadowAttr = 0x08;  // dark grey
constexpr uint8_t kRuleAttr = 0x07;    // light grey
constexpr uint8_t kBandAttr = 0x78;    // dark grey on light grey
constexpr uint8_t kBlankAttr = 0x07;

constexpr uint8_t kFullBlock = 0xDB;
constexpr uint8_t kUpperHalf = 0xDF;
constexpr uint8_t kLowerHalf = 0xDC;
constexpr uint8_t kLightShade = 0xB0;
constexpr uint8_t kMediumShade = 0xB1;

// The letters, logo rows 2 to 6: '#' full block, '^' upper half, '_' lower
// half. Each letter is seven cells wide, two blank columns apart.
constexpr std::array<std::string_view, 5> kLetters = {
    "     ##   ##  _#####_  ##_  ##  #######  _#####_  ######_  #######  ##         ",
    "     ##   ##  ##   ##  ###_ ##    ###    ##   ##  ##   ##  ##       ##         ",
    "     ^#_ _#^  #######  ## #_##    ###    ##   ##  ######^  #####    ##         ",
    "      ^###^   ##   ##  ##  ###    ###    ##   ##  ##  ^#_  ##       ##         ",
    "       ^#^    ##   ##  ##   ##    ###    ^#####^  ##   ##  #######  #######    ",
};
constexpr int kFirstLetterRow = 1;  // zero-based logo row of kLetters[0]

constexpr uint8_t LetterChar(char c) {
  switch (c) {
    case '#': return kFullBlock;
    case '^': return kUpperHalf;
    case '_': return kLowerHalf;
    default: return ' ';
  }
}

constexpr bool LetterAt(int row, int col) {
  const int letter_row = row - kFirstLetterRow;
  if (letter_row < 0 || letter_row >= static_cast<int>(kLetters.size()) || col < 0 || col >= kLogoCols) return false;
  return kLetters[static_cast<std::size_t>(letter_row)][static_cast<std::size_t>(col)] != ' ';
}

constexpr void Put(LogoRow& row, int col, uint8_t character, uint8_t attribute) {
  row[static_cast<std::size_t>(2 * col)] = character;
  row[static_cast<std::size_t>(2 * col + 1)] = attribute;
}

// Row 1 a thin rule, rows 2 to 6 the letters with a shadow cast one cell
// down and right (row 7 holds the shadow of the last letter row), row 8 a
// shaded band.
constexpr std::array<LogoRow, kLogoRows> BuildLogo() {
  std::array<LogoRow, kLogoRows> logo{};
  for (int row = 0; row < kLogoRows; ++row) {
    for (int col = 0; col < kLogoCols; ++col) {
      LogoRow& cells = logo[static_cast<std::size_t>(row)];
      if (row == 0) {
        Put(cells, col, kLowerHalf, kRuleAttr);
      } else if (row == kLogoRows - 1) {
        Put(cells, col, kLightShade, kBandAttr);
      } else if (LetterAt(row, col)) {
        Put(cells, col, LetterChar(kLetters[static_cast<std::size_t>(row - kFirstLetterRow)][static_cast<std::size_t>(col)]),
            kLetterAttr);
      } else if (LetterAt(row - 1, col - 1)) {
        Put(cells, col, kMediumShade, kShadowAttr);
      } else {
        Put(cells, col, ' ', kBlankAttr);
      }
    }
  }
  return logo;
}

constexpr std::array<LogoRow, kLogoRows> kProductLogo = BuildLogo();

}  // namespace

const std::array<LogoRow, kLogoRows>& ProductLogo() { return kProductLogo; }

void DrawProductLogo() {
  if (SnowWait) WaitRetrace();
  auto& memory = platform::TheMachine().Memory();
  const int first_col = HalfCols - 39;
  for (int row = 0; row < kLogoRows; ++row) {
    const auto start = static_cast<uint32_t>((row * ScreenCols + first_col - 1) * 2);
    const LogoRow& cells = kProductLogo[static_cast<std::size_t>(row)];
    for (std::size_t i = 0; i < cells.size(); ++i) {
      memory.Write8(VideoSegment, static_cast<uint16_t>(start + i), cells[i]);
    }
  }
}

}  // namespace shared

/*
 * Paints a full-screen page of promotional text at fixed positions. DrawAdvertisement picks a
 * palette, writes whole lines in one colour and then changes the attributes of bullets and chosen
 * words. That order matters, because writing a line sets the colour of its cells again.
 */
#include "sysinfo/advertisement.h"

#include <array>
#include <string>
#include <string_view>

#include "shared/product_logo.h"
#include "shared/screen_cells.h"
#include "shared/screen_kit.h"

namespace sysinfo {

namespace {

constexpr std::string_view kProductName = "VANTOREL";
constexpr uint8_t kBright = 0x0F;
constexpr char kBullet = '\xFE';

// Both palettes are filled by position, so a change in field order must be carried into
// kMonoSwitchColours and the initialiser in DrawAdvertisement.
struct AdColours {
  uint8_t bullets, text, headline, emphasis;
};
constexpr AdColours kMonoSwitchColours{0x0F, 0x07, 0x0F, 0x0F};

// Ten features, two to a row, rows 15 to 19; the second column at 41.
constexpr uint8_t kFeatureRow = 15, kLeftFeatureCol = 5, kRightFeatureCol = 41;
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kFeatures = {{
    {"ANSI, VT100 and Avatar emulation", "Zmodem with crash recovery"},
    {"Dialing directory with redial", "Script language and mini scripts"},
    {"Scroll-back buffer and capture", "Chat mode and host mode"},
    {"Fax sending and receiving", "QWK mail and point mail"},
    {"Call-cost calculation", "Full mouse support"},
}};

// Recolours the first occurrence of `word` in `text`, which stands at (col, row).
void Recolour(uint8_t col, uint8_t row, std::string_view text, std::string_view word, uint8_t attr) {
  // A word that does not occur leaves the line as it is. The 26-character phrase in the program
  // line starts at index 24, so from column 5 it covers columns 29 to 54.
  const std::size_t at = text.find(word);
  if (at == std::string_view::npos) return;
  const auto first = static_cast<uint8_t>(col + at);
  shared::SetAttrBox(first, row, static_cast<uint8_t>(first + word.size() - 1), row, attr);
}

}  // namespace

void DrawAdvertisement(const ColourScheme& colours, bool mono_switch) {
  shared::CurAttr = 0x07;
  shared::ClearScreen();
  shared::DrawProductLogo();
  const AdColours c = mono_switch ? kMonoSwitchColours
                                  : AdColours{colours.choice_frame, colours.choice_text, colours.ad_headline,
                                              colours.ad_emphasis};

  constexpr std::string_view kUtilityLine = "You have just used V-INFO, the system information utility.";
  shared::WriteAtAttr(5, 9, c.headline, kUtilityLine);

  constexpr std::string_view kFeatureLine = "It is one of the many unique features in VANTOREL";
  shared::WriteAtAttr(5, 11, c.text, kFeatureLine);
  Recolour(5, 11, kFeatureLine, kProductName, c.emphasis);

  constexpr std::string_view kProgramLine = "VANTOREL is an advanced Datacomms Terminal Program with features like";
  shared::WriteAtAttr(5, 13, c.text, kProgramLine);
  Recolour(5, 13, kProgramLine, kProductName, c.emphasis);
  // This phrase takes the fixed bright attribute in both palettes, not a colour of the scheme.
  Recolour(5, 13, kProgramLine, "Datacomms Terminal Program", kBright);

  // A left-hand text starts at column 7 after its bullet and space, so it has 34 columns before
  // the right-hand one, written later, would cover its end.
  for (std::size_t i = 0; i < kFeatures.size(); ++i) {
    const auto row = static_cast<uint8_t>(kFeatureRow + i);
    shared::WriteAtAttr(kLeftFeatureCol, row, c.headline, std::string(1, kBullet) + " " + std::string(kFeatures[i].first));
    shared::WriteAtAttr(kRightFeatureCol, row, c.headline, std::string(1, kBullet) + " " + std::string(kFeatures[i].second));
    shared::SetAttrAt(kLeftFeatureCol, row, c.bullets);
    shared::SetAttrAt(kRightFeatureCol, row, c.bullets);
  }

  const std::string download =
      std::string(1, kBullet) + " Download VANTOREL TODAY to see what you have been MISSING! " + kBullet;
  shared::WriteAtAttr(7, 21, c.text, download);
  shared::SetAttrAt(7, 21, c.bullets);
  // The closing bullet is the last of 62 characters and stands at column 7 + 62 - 1 = 68.
  shared::SetAttrAt(static_cast<uint8_t>(7 + download.size() - 1), 21, c.bullets);
  Recolour(7, 21, download, kProductName, c.emphasis);

  shared::WriteAtAttr(1, 22, c.text, "            (/M will force monochrome colours in this program)");
  shared::SetCursorPos(1, 23);
}

}  // namespace sysinfo

#pragma once
// The product logo: eight rows of 79 character-and-attribute cells that
// spell the product name in block characters, copied straight into the text
// video buffer at rows 1 to 8, centred (V-INFO's advertisement screen,
// V-LIGHT's help screen).

#include <array>
#include <cstdint>

namespace shared {

inline constexpr int kLogoRows = 8;
inline constexpr int kLogoCols = 79;

// One cell as the video buffer holds it: character in the low byte, attribute in the high byte.
using LogoRow = std::array<uint16_t, kLogoCols>;
const std::array<LogoRow, kLogoRows>& ProductLogo();

// Copies the logo into rows 1 to 8 of the screen (whole-screen rows,
// whatever window is open), centred on its width.
void DrawProductLogo();

}  // namespace shared

#pragma once
// The product logo: eight rows of 79 character-and-attribute cells that spell
// VANTOREL in block characters. V-INFO's closing screen and V-LIGHT's help
// screen copy it straight into the text video buffer.

#include <array>
#include <cstdint>

namespace shared {

inline constexpr int kLogoRows = 8;
inline constexpr int kLogoCols = 79;
// One row as it stands in video memory: character, attribute, character, ...
using LogoRow = std::array<uint8_t, 2 * kLogoCols>;

const std::array<LogoRow, kLogoRows>& ProductLogo();

// Copies the logo into rows 1 to 8 of the video buffer (`VideoSegment`),
// from column `HalfCols` - 39, whatever `DirectScreen` says; waits for the
// retrace once first when `SnowWait` is on.
void DrawProductLogo();

}  // namespace shared

#pragma once
// V-COLOR: the colour selection dialog in the top right corner of the screen,
// then the chosen attribute as console text in decimal, hexadecimal and binary.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace colorpick {

inline constexpr uint8_t kStartAttribute = 0x07;

// Shows the dialog in the top right corner (on 80 columns: columns 58 to 79,
// rows 1 to 17, shadow in column 80 and row 18) and returns the attribute it
// leaves: the start value after Esc.
uint8_t PickColour();

// The two report lines with their line ends, a line end before them:
// "\r\nAnother freeware internal VANTOREL utility\r\n"
// "Your selection: 7, ascii #7, hex 07, bin 00000111\r\n" for attribute 7.
std::string SelectionReport(uint8_t attribute);

// The attribute that --attr names: decimal ("30"), or hexadecimal after
// "0x" ("0x1E") or "$" ("$1E"), 0 to 255; nothing for any other text.
std::optional<uint8_t> AttributeOfWord(std::string_view word);

}  // namespace colorpick

#pragma once
// Bytes from outside the program (a file name, a line of a text, a header)
// as the characters that show them, so that none of them can act as a
// control on the terminal:
//
// - a valid UTF-8 sequence is its character, unless that is a C1 control
//   (U+0080 to U+009F) or a character that shows nothing or turns the text
//   around (zero-width ones, the byte order mark, the bidirectional marks
//   and overrides): those are shown byte by byte as below;
// - every other byte is its code page 437 glyph, as a DOS screen shows it:
//   ESC is an arrow, BEL a bullet, CR a note, 7Fh the house, a byte that
//   is not UTF-8 (a code page 437 name, a Latin-1 byte) its DOS character.
//   NUL shows as a blank.
//
// Example: "a\x1b[2J\xC3\xA9\xE9" gives a, arrow, "[2J", e acute, Theta.

#include <string>
#include <string_view>

namespace platform {

std::u32string VisibleText(std::string_view outside_bytes);

// A character that takes no place on the screen or turns the text around
// (zero-width ones, the byte order mark, the bidirectional marks, embeddings,
// overrides and isolates): a text holding one looks like another text.
bool IsInvisibleCharacter(char32_t c);

}  // namespace platform

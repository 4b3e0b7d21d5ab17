#pragma once
// The character set of a configuration text. A code page 437 text holds the
// record's bytes as they are. A UTF-8 text holds one character for each
// byte, the one a PC screen shows for it (the console's table), so that an
// editor in a UTF-8 locale shows the values as the terminal program does,
// and every byte value comes back from the text: inside a value 0Dh is ♪,
// 0Ah is ◙, 1Ah is → and 09h is ○, while the text's own line ends and tabs
// stay the ASCII bytes.
//
// Byte 00h, a blank on screen, is written as ␀ (U+2400, the symbol for
// null): a blank would read back as 20h, and U+0000 is no character that a
// text line can safely hold. A raw byte below 80h in a UTF-8 text stands for
// itself, so U+0000 and the other ASCII controls still read back.
//
// Pure: bytes in, bytes out.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cfgtool {

enum class TextCharset : std::uint8_t {
  Cp437,  // the bytes themselves
  Utf8,   // one character per byte
};

// Appends code page 437 text (a line without its line end) in `charset`.
void AppendInCharset(std::string& out, std::string_view cp437, TextCharset charset);

// The code page 437 bytes of the first `max_characters` characters of a
// UTF-8 text; nullopt when one of them is not well-formed UTF-8 or has no
// code page 437 byte (€, for one).
std::optional<std::string> DecodeUtf8Text(std::string_view utf8, std::size_t max_characters);

// The length in bytes of the first `max_characters` characters of a UTF-8
// text; a byte that is no UTF-8 counts as one character.
std::size_t Utf8PrefixLength(std::string_view utf8, std::size_t max_characters);

// The first line of a UTF-8 text without the byte order mark (U+FEFF) that
// some editors put in front of the text.
std::string_view WithoutByteOrderMark(std::string_view first_line);

// The character set of a whole text, fed to it in order in pieces of any
// size (a piece may end inside a character): UTF-8 when every byte is
// well-formed UTF-8 and at least one character is above 7Fh, code page 437
// otherwise. An ASCII text reads the same either way.
class TextCharsetDetector {
 public:
  void Feed(std::string_view bytes);
  // For what was fed so far; a character cut off at the end is ill-formed.
  TextCharset Charset() const;

 private:
  std::string pending_;  // the start of a character that the next piece ends
  bool well_formed_ = true;
  bool beyond_ascii_ = false;
};

}  // namespace cfgtool

#pragma once
// The character set of the terminal: the bytes that a code page 437 glyph or
// a Unicode character becomes. UTF-8, or whatever set the locale names
// (nl_langinfo(CODESET), converted through iconv), where a character that
// the set lacks gets an ASCII stand-in that keeps its meaning: box drawing
// as "+", "-" or "|", the shades and blocks as ".", ":", "%" and "#", the
// small square as "o", arrows and triangles as "^", "v", "<" and ">",
// bullets as "*"; anything else "?".
//
// The 256 glyphs are converted once, when the set is made; other characters
// are converted when first met and kept.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace platform {

// The characters that are the same bytes in every set.
inline bool IsPrintableAscii(char32_t c) { return c >= 0x20 && c < 0x7F; }

class ConsoleCharset {
 public:
  static ConsoleCharset Utf8();
  // A set by its iconv name ("ANSI_X3.4-1968", "ISO-8859-1", "UTF-8").
  static ConsoleCharset Named(std::string_view codeset);

  bool IsUtf8() const { return utf8_; }

  // The bytes of one code page 437 glyph; 0 is a blank cell.
  std::string_view Glyph(uint8_t cp437) const { return glyphs_[cp437]; }
  // Appends one Unicode character.
  void AppendCharacter(std::string& out, char32_t character) const {
    if (IsPrintableAscii(character)) {
      out.push_back(static_cast<char>(character));
    } else {
      AppendOther(out, character);
    }
  }

 private:
  void AppendOther(std::string& out, char32_t character) const;
  std::string Convert(char32_t character) const;

  bool utf8_ = true;
  std::string codeset_;
  std::array<std::string, 256> glyphs_;
  mutable std::unordered_map<char32_t, std::string> converted_;
};

// The ASCII stand-in for a character that a set lacks (one table for the
// console and the full-screen pictures alike).
char AsciiStandIn(char32_t character);

// The codeset that the user's locale (LC_ALL, LC_CTYPE, LANG) names.
std::string LocaleCodeset();

// The set of the user's locale, made on first use.
const ConsoleCharset& LocaleCharset();

}  // namespace platform

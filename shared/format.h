#pragma once
// Text routines of the utilities: upper-casing with the national letters,
// numbers in fixed-width fields ("?" marks a number that does not fit),
// digit grouping, numbers read back from text, padding, trimming, words,
// hexadecimal and binary text.
//
// Texts are counted strings of 8-bit code page characters held in
// std::string. Every routine returns a new text. Where a routine builds its
// result in a smaller working string (11, 20, 80, 132 or 255 characters) a
// longer result is cut to that capacity, keeping its first characters.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace shared {

// Number-format settings, set when the program starts; V-INFO replaces
// them from the DOS country information.
inline std::string ThousandsSeparator = ".";  // at most 1 character
inline std::string DecimalSeparator = ",";    // at most 1 character
inline uint8_t DecimalDigits = 2;

// A set of 8-bit characters.
class CharSet {
 public:
  constexpr CharSet() = default;
  constexpr explicit CharSet(std::string_view members) {
    for (char c : members) bits_[static_cast<uint8_t>(c)] = true;
  }
  constexpr bool Contains(char c) const { return bits_[static_cast<uint8_t>(c)]; }

 private:
  std::array<bool, 256> bits_{};
};

char UpCaseChar(char c);
std::string UpCaseStr(std::string_view text);

std::string NumText(int32_t number);                 // at most 11 characters
std::string NumTextW(int32_t number, int width);     // width 0..20
std::string NumTextZ(int32_t number, int width);     // width 0..11
std::string NumTextGrouped(int32_t number, int width);  // width 0..255
int32_t TextNum(std::string_view text);

std::string PadLeft(std::string_view text, int width);
std::string PadRight(std::string_view text, int width);
std::string AppendBlanks(std::string_view text, int count);
std::string RepeatChar(char c, int count);  // at most 132 characters
std::string TrimLeft(std::string_view text);
std::string TrimRight(std::string_view text);
std::string DeleteChars(std::string_view text, const CharSet& set);
std::string ReplaceChars(std::string_view text, const CharSet& set, char replacement);

// Words are runs of non-blanks; blanks and tabs before a word are skipped,
// a tab inside a word belongs to it. n counts from 1.
std::string WordAt(std::string_view text, int n);  // at most 80 characters
std::string DeleteWordAt(std::string_view text, int n);

std::string YesNoText(uint8_t flag);  // "Yes" or "No "
int BcdValue(uint8_t byte);
std::string StripTrailingBackslash(std::string_view path);

char HexDigit(uint8_t value);
std::string HexText8(uint32_t value);
std::string HexText4(uint16_t value);
std::string HexText2(uint8_t value);
uint32_t HexValue(std::string_view text);
std::string BinText(uint16_t value);
std::string BinTextN(uint32_t value, int n);

}  // namespace shared

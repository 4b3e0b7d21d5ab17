#pragma once
// The UU character mapping. A 6-bit value v is written as the character of
// code v + 32, except that 0 is written as the grave accent (96), so that no
// data character is a blank that mail software might strip. In reading,
// codes 32 to 96 are valid and both the blank and the grave accent mean 0.

#include <array>
#include <cstdint>

#include "uucode/line_cutter.h"

namespace uucode {

inline constexpr char kGraveAccent = '`';
// Value of a character that is not a UU character, in kUuValueOf.
inline constexpr uint8_t kInvalidUuChar = 0xFF;

constexpr char UuChar(unsigned value) {
  return value == 0 ? kGraveAccent : static_cast<char>(value + 32);
}

constexpr bool IsUuChar(unsigned char c) { return c >= 32 && c <= 96; }

// 6-bit value of every byte, kInvalidUuChar outside 32..96.
inline constexpr std::array<uint8_t, 256> kUuValueOf = [] {
  std::array<uint8_t, 256> table{};
  for (unsigned c = 0; c < 256; ++c) {
    table[c] = IsUuChar(static_cast<unsigned char>(c)) ? static_cast<uint8_t>((c - 32) & 63) : kInvalidUuChar;
  }
  return table;
}();

// A full data line: 45 bytes, 60 characters, length character "M".
inline constexpr unsigned kCharsPerLine = kBytesPerLine / 3 * 4;

static_assert(UuChar(0) == '`' && UuChar(1) == '!' && UuChar(kBytesPerLine) == 'M' && UuChar(63) == '_');
static_assert(kUuValueOf[' '] == 0 && kUuValueOf['`'] == 0 && kUuValueOf['a'] == kInvalidUuChar);

}  // namespace uucode

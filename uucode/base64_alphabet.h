#pragma once
// The base64 alphabet of a base64 UU text (as `uuencode -m` writes it):
// the values 0 to 63 as "A"-"Z", "a"-"z", "0"-"9", "+" and "/"; "=" pads
// the last group of the data. Example: "abc" is "YWJj", "a" is "YQ==".

#include <array>
#include <cstdint>
#include <string_view>

namespace uucode {

inline constexpr std::string_view kBase64Chars =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
inline constexpr char kBase64Pad = '=';

// Value of every byte in kBase64ValueOf: 0 to 63, or one of these.
inline constexpr uint8_t kBase64PadValue = 0xFE;
inline constexpr uint8_t kBase64Invalid = 0xFF;

inline constexpr std::array<uint8_t, 256> kBase64ValueOf = [] {
  std::array<uint8_t, 256> table{};
  table.fill(kBase64Invalid);
  for (unsigned v = 0; v < kBase64Chars.size(); ++v) table[static_cast<unsigned char>(kBase64Chars[v])] = static_cast<uint8_t>(v);
  table[static_cast<unsigned char>(kBase64Pad)] = kBase64PadValue;
  return table;
}();

static_assert(kBase64Chars.size() == 64);
static_assert(kBase64ValueOf['A'] == 0 && kBase64ValueOf['/'] == 63 && kBase64ValueOf['`'] == kBase64Invalid);

}  // namespace uucode

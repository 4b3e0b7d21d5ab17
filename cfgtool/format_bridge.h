#pragma once
// The text routines that the configuration exchange uses, by their names in
// the shared formatting library. Until that library is linked here they are
// implemented locally, with the same contracts (capacities included).

#include <cstdint>
#include <string>
#include <string_view>

namespace cfgtool::fmt {

inline std::string NumText(std::int32_t value) { return std::to_string(value); }

// Leading decimal digits only; 0 for none and for a value above 2147483647.
inline std::int32_t TextNum(std::string_view text) {
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
    if (value > 2147483647) return 0;
  }
  return static_cast<std::int32_t>(value);
}

inline std::string HexText(std::uint32_t value, int digits) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text(static_cast<std::size_t>(digits), '0');
  for (int i = digits - 1; i >= 0; --i, value >>= 4) text[static_cast<std::size_t>(i)] = kDigits[value & 15];
  return text;
}
inline std::string HexText8(std::uint32_t value) { return HexText(value, 8); }
inline std::string HexText4(std::uint16_t value) { return HexText(value, 4); }
inline std::string HexText2(std::uint8_t value) { return HexText(value, 2); }

// Any character that is not a hexadecimal digit makes the value 0; digits
// before the last eight fall outside 32 bits.
inline std::uint32_t HexValue(std::string_view text) {
  std::uint32_t value = 0;
  for (char c : text) {
    std::uint32_t digit;
    if (c >= '0' && c <= '9') digit = static_cast<std::uint32_t>(c - '0');
    else if (c >= 'A' && c <= 'F') digit = static_cast<std::uint32_t>(c - 'A' + 10);
    else if (c >= 'a' && c <= 'f') digit = static_cast<std::uint32_t>(c - 'a' + 10);
    else return 0;
    value = (value << 4) | digit;
  }
  return value;
}

inline std::string TrimLeft(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

inline char UpCaseChar(char c) {
  const auto code = static_cast<unsigned char>(c);
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  switch (code) {
    case 129: return static_cast<char>(154);
    case 130: return static_cast<char>(144);
    case 132: return static_cast<char>(142);
    case 134: return static_cast<char>(143);
    case 135: return static_cast<char>(128);
    case 145: return static_cast<char>(146);
    case 148: return static_cast<char>(153);
    case 155: return static_cast<char>(157);
    case 164: return static_cast<char>(165);
    default: return c;
  }
}
inline std::string UpCaseStr(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = UpCaseChar(c);
  return upper;
}

// Words are runs of non-blanks; blanks and tabs before a word are skipped.
// Returns {start, length} of word n (1-based), or {npos, 0}.
inline std::pair<std::size_t, std::size_t> LocateWord(std::string_view text, int n) {
  std::size_t pos = 0;
  for (int i = 1;; ++i) {
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
    if (pos >= text.size()) return {std::string_view::npos, 0};
    std::size_t end = text.find(' ', pos);
    if (end == std::string_view::npos) end = text.size();
    if (i == n) return {pos, end - pos};
    pos = end;
  }
}

inline std::string WordAt(std::string_view text, int n) {
  const auto [start, length] = LocateWord(text, n);
  if (start == std::string_view::npos) return {};
  return std::string(text.substr(start, length < 80 ? length : 80));
}

inline std::string DeleteWordAt(std::string_view text, int n) {
  const auto [start, length] = LocateWord(text, n);
  std::string rest(text);
  if (start != std::string_view::npos) rest.erase(start, length);
  return rest;
}

inline std::string NumTextW(std::int32_t value, int width) {
  std::string text = NumText(value);
  const auto w = static_cast<std::size_t>(width);
  if (text.size() <= w) return std::string(w - text.size(), ' ') + text;
  if (w == 0) return "?";
  return "?" + text.substr(text.size() - (w - 1));
}

}  // namespace cfgtool::fmt

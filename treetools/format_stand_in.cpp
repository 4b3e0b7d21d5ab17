/*
 * Turns numbers into right-aligned figures and adjusts DOS paths and letters for the walkers. Both
 * number routines end in the same width fitting, so an overlong figure is marked alike in each.
 */
#include "treetools/format_stand_in.h"

#include <algorithm>
#include <array>
#include <utility>

namespace treetools {

namespace {

std::string FitWidth(std::string text, unsigned width) {
  if (text.size() > width) {
    // Without this, `width - 1` would wrap around for a width of 0. Otherwise "12345" in width 4
    // loses two digits and becomes "?345".
    if (width == 0) return "?";
    text.erase(0, text.size() - (width - 1));
    text.insert(text.begin(), '?');
    return text;
  }
  return std::string(width - text.size(), ' ') + text;
}

// Lower-case letter -> upper-case letter, code page 865 national letters.
constexpr std::array<std::pair<unsigned char, unsigned char>, 9> kNationalUpper = {{
    {129, 154}, {130, 144}, {132, 142}, {134, 143}, {135, 128},
    {145, 146}, {148, 153}, {155, 157}, {164, 165},
}};

}  // namespace

std::string NumTextW(uint64_t number, unsigned width) { return FitWidth(std::to_string(number), width); }

std::string NumTextGrouped(uint64_t number, unsigned width) {
  std::string digits = std::to_string(number);
  std::string grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    // For 1234567 a dot goes in at i = 1 (six digits left) and i = 4 (three left); `i != 0` keeps
    // 123456 from starting with one.
    if (i != 0 && (digits.size() - i) % 3 == 0) grouped += '.';
    grouped += digits[i];
  }
  return FitWidth(grouped, width);
}

std::string RepeatChar(char c, unsigned count) { return std::string(std::min(count, 132u), c); }

std::string StripTrailingBackslash(std::string_view path) {
  if (path.empty() || path.back() != '\\') return std::string(path);
  if (path.size() == 3 && path[1] == ':') return std::string(path);
  path.remove_suffix(1);
  return std::string(path);
}

std::string UpCaseStr(std::string_view text) {
  std::string out(text);
  for (char& ch : out) {
    // `char` may be signed; without the cast, bytes above 127 would never match the table.
    auto c = static_cast<unsigned char>(ch);
    if (c >= 'a' && c <= 'z') {
      ch = static_cast<char>(c - 'a' + 'A');
      continue;
    }
    for (auto [lower, upper] : kNationalUpper) {
      if (c == lower) ch = static_cast<char>(upper);
    }
  }
  return out;
}

}  // namespace treetools

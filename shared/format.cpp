/*
 * Builds and reads the texts of numbers, words and fields, each routine working on a copy of its
 * input. NumText makes the plain decimal digits, and the fixed-width routines put it into a field
 * with ClampWidth and Overflow. WordAt and DeleteWordAt share the scan in FindWord, and the
 * hexadecimal routines share HexText. The one setting read here is ThousandsSeparator, in
 * NumTextGrouped.
 */
#include "shared/format.h"

#include <algorithm>

#include "platform/dos/cp437.h"

namespace shared {

namespace {

// The longest 32-bit number, -2147483648, takes exactly 11 characters.
constexpr size_t kNumTextCapacity = 11;
constexpr size_t kNumTextWCapacity = 20;
constexpr size_t kWordCapacity = 80;
constexpr size_t kRepeatCapacity = 132;
constexpr size_t kTextCapacity = 255;

// The sign is tested before the cast, since a negative width would turn into a huge size_t.
size_t ClampWidth(int width, size_t capacity) {
  return width <= 0 ? 0 : std::min(static_cast<size_t>(width), capacity);
}

// "?" and the last (width - 1) characters: a text that did not fit.
std::string Overflow(std::string_view text, size_t width) {
  // A zero width still yields one character, and the early return keeps width - 1 from wrapping.
  // Callers pass text longer than width, so the start below is in range: "12345" in width 3 gives
  // "?45".
  if (width == 0) return "?";
  return "?" + std::string(text.substr(text.size() - (width - 1)));
}

struct WordSpan {
  size_t begin, end;
};

// The n-th word of `text`, or begin == npos when there are fewer words.
WordSpan FindWord(std::string_view text, int n) {
  size_t pos = 0;
  WordSpan word{std::string_view::npos, std::string_view::npos};
  for (int k = 0; k < n; ++k) {
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
    // Blanks at the end of the text do not count as a further word. For n below 1 the loop does
    // not run and the result is npos as well.
    if (pos == text.size()) return {std::string_view::npos, std::string_view::npos};
    word.begin = pos;
    while (pos < text.size() && text[pos] != ' ') ++pos;
    word.end = pos;
  }
  return word;
}

}  // namespace

// The cast to uint8_t keeps characters from 80h up from becoming negative where char is signed.
char UpCaseChar(char c) { return static_cast<char>(platform::Cp437UpperCase(static_cast<uint8_t>(c))); }

std::string UpCaseStr(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = UpCaseChar(c);
  return out;
}

std::string NumText(int32_t number) {
  // Through 64 bits so that -2147483648 has a magnitude.
  int64_t value = number;
  const bool negative = value < 0;
  uint64_t magnitude = static_cast<uint64_t>(negative ? -value : value);
  char digits[kNumTextCapacity];
  size_t n = 0;
  // Digits come out lowest first and are read back in reverse below. The test at the end lets 0
  // produce one digit.
  do {
    digits[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  std::string out = negative ? "-" : "";
  while (n > 0) out.push_back(digits[--n]);
  return out;
}

std::string NumTextW(int32_t number, int width) {
  const size_t w = ClampWidth(width, kNumTextWCapacity);
  const std::string text = NumText(number);
  if (text.size() > w) return Overflow(text, w);
  return std::string(w - text.size(), ' ') + text;
}

std::string NumTextZ(int32_t number, int width) {
  const size_t w = ClampWidth(width, kNumTextCapacity);
  const std::string text = NumText(number);
  if (text.size() > w) return Overflow(text, w);
  return std::string(w - text.size(), '0') + text;
}

std::string NumTextGrouped(int32_t number, int width) {
  const size_t w = ClampWidth(width, kTextCapacity);
  // Width 11 holds any 32-bit number, so no "?" can get in here, and the padding is removed again
  // at once.
  std::string t = DeleteChars(NumTextW(number, 11), CharSet(" "));
  // Each step inserts before the last 3, 7, 11, 15 characters of the text
  // as it has grown: 1234567 -> 1234.567 -> 1.234.567.
  for (size_t threshold : {3, 7, 11, 15}) {
    if (t.size() > threshold) t.insert(t.size() - threshold, ThousandsSeparator);
  }
  // The width is checked after grouping, because separators take up room: 1234567 in width 6
  // becomes "?4.567".
  if (t.size() > w) t = Overflow(t, w);
  return PadLeft(t, static_cast<int>(w));
}

// Reads the leading digits and ignores what follows, so "12ab" gives 12. Text that starts with
// anything else, a sign or blank included, gives 0.
int32_t TextNum(std::string_view text) {
  size_t digits = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
  int64_t value = 0;
  for (size_t i = 0; i < digits; ++i) {
    value = value * 10 + (text[i] - '0');
    // Checking after each digit keeps the 64-bit value from overflowing on long input. 2147483647
    // is accepted, 2147483648 gives 0.
    if (value > INT32_MAX) return 0;
  }
  return static_cast<int32_t>(value);
}

// Text already wider than the field comes back whole, not cut.
std::string PadLeft(std::string_view text, int width) {
  const size_t w = ClampWidth(width, kTextCapacity);
  std::string out(text);
  if (out.size() < w) out.insert(0, w - out.size(), ' ');
  return out;
}

std::string PadRight(std::string_view text, int width) {
  const size_t w = ClampWidth(width, kTextCapacity);
  std::string out(text);
  if (out.size() < w) out.append(w - out.size(), ' ');
  return out;
}

std::string AppendBlanks(std::string_view text, int count) {
  std::string out(text);
  // Here count is added to the length, not a target width, and the total stops at 255: 250
  // characters with count 10 gain 5. The size test keeps the subtraction from wrapping.
  if (out.size() < kTextCapacity) out.append(std::min(ClampWidth(count, kTextCapacity), kTextCapacity - out.size()), ' ');
  return out;
}

std::string RepeatChar(char c, int count) { return std::string(ClampWidth(count, kRepeatCapacity), c); }

// Blanks are removed but tabs stay; text of blanks alone becomes empty.
std::string TrimLeft(std::string_view text) {
  size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

std::string TrimRight(std::string_view text) {
  size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

std::string DeleteChars(std::string_view text, const CharSet& set) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (!set.Contains(c)) out.push_back(c);
  }
  return out;
}

std::string ReplaceChars(std::string_view text, const CharSet& set, char replacement) {
  std::string out(text);
  for (char& c : out) {
    if (set.Contains(c)) c = replacement;
  }
  return out;
}

std::string WordAt(std::string_view text, int n) {
  WordSpan word = FindWord(text, n);
  if (n < 1 || word.begin == std::string_view::npos) return {};
  return std::string(text.substr(word.begin, std::min(word.end - word.begin, kWordCapacity)));
}

std::string DeleteWordAt(std::string_view text, int n) {
  WordSpan word = FindWord(text, n);
  std::string out(text);
  // The blanks on both sides stay, so removing word 2 of "a b c" leaves two blanks between a and
  // c.
  if (n >= 1 && word.begin != std::string_view::npos) out.erase(word.begin, word.end - word.begin);
  return out;
}

std::string YesNoText(uint8_t flag) { return flag ? "Yes" : "No "; }

// Each half of the byte is one decimal digit: 59h gives 9 + 5 * 10 = 59.
int BcdValue(uint8_t byte) { return (byte & 15) + ((byte >> 4) & 15) * 10; }

std::string StripTrailingBackslash(std::string_view path) {
  // A drive root keeps its backslash, because "C:" alone means the current directory of that
  // drive.
  const bool drive_root = path.size() == 3 && path[1] == ':' && path[2] == '\\';
  if (path.empty() || path.back() != '\\' || drive_root) return std::string(path);
  return std::string(path.substr(0, path.size() - 1));
}

char HexDigit(uint8_t value) { return "0123456789ABCDEF"[value & 15]; }

namespace {
std::string HexText(uint32_t value, int digits) {
  std::string out(static_cast<size_t>(digits), '0');
  // Fills from the right, four bits at a time; places the value does not reach keep their '0'.
  for (int i = digits - 1; i >= 0; --i, value >>= 4) out[static_cast<size_t>(i)] = HexDigit(value & 15);
  return out;
}
}  // namespace

std::string HexText8(uint32_t value) { return HexText(value, 8); }
std::string HexText4(uint16_t value) { return HexText(value, 4); }
std::string HexText2(uint8_t value) { return HexText(value, 2); }

// Works from the last digit backwards: "1F" is 15 + 1 * 16 = 31. One character that is not a
// hexadecimal digit makes the whole result 0.
uint32_t HexValue(std::string_view text) {
  uint32_t value = 0;
  uint32_t weight = 1;  // 16 to the distance from the end; wraps to 0 after 8 digits
  for (size_t i = text.size(); i-- > 0;) {
    char c = text[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    uint32_t digit;
    if (c >= '0' && c <= '9') {
      digit = static_cast<uint32_t>(c - '0');
    } else if (c >= 'A' && c <= 'F') {
      digit = static_cast<uint32_t>(c - 'A' + 10);
    } else {
      return 0;
    }
    value += digit * weight;
    weight *= 16;
  }
  return value;
}

// 255 still gets 8 places, 256 is the first value to get 16.
std::string BinText(uint16_t value) { return BinTextN(value, value >= 256 ? 16 : 8); }

std::string BinTextN(uint32_t value, int n) {
  // The clamp keeps the shift at 31 or less; shifting a 32-bit value by 32 or more is undefined.
  n = std::clamp(n, 0, 32);
  std::string out;
  for (int bit = n - 1; bit >= 0; --bit) out.push_back((value >> bit) & 1 ? '1' : '0');
  return out;
}

}  // namespace shared

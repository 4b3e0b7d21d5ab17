/*
 * Turns the text of an environment variable into a bounded integer, or reports why it could not.
 * The parser only judges text and returns nothing on a bad one. The lookup around it supplies the
 * text, treats an unset variable as no error, and for a rejected value sends one notice with a
 * shortened, printable copy before it returns the fallback.
 */
#include "platform/dos/environment_number.h"

#include <cstdlib>
#include <string>

#include "platform/dos/io_failure.h"

namespace platform {

namespace {

// A value shown in the notice: long or odd ones cut and made visible, so
// that the line stays under 80 columns.
std::string Shown(std::string_view value) {
  constexpr size_t kShownBytes = 8;
  std::string shown;
  for (char c : value.substr(0, kShownBytes)) {
    const unsigned char byte = static_cast<unsigned char>(c);
    shown += byte >= 0x20 && byte < 0x7F ? c : '?';
  }
  if (value.size() > kShownBytes) shown += "...";
  return shown;
}

}  // namespace

std::optional<int64_t> ParseEnvironmentNumber(std::string_view text, int64_t min, int64_t max) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.empty() || min > max || max < 0) return std::nullopt;
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const int digit = c - '0';
    // Tested before multiplying: with max 64 and text 65, the 5 arrives when value is 6, and 6
    // exceeds (64 - 5) / 10 = 5.
    if (value > (max - digit) / 10) return std::nullopt;  // past max, never past the type
    value = value * 10 + digit;
    // Still needed for a max below one digit: with max 3 and digit 5, (3 - 5) / 10 truncates to 0
    // and lets 5 through.
    if (value > max) return std::nullopt;
  }
  if (value < min) return std::nullopt;
  return value;
}

int64_t EnvironmentNumber(const char* name, int64_t fallback, int64_t min, int64_t max) {
  const char* text = std::getenv(name);
  if (!text) return fallback;
  if (const auto value = ParseEnvironmentNumber(text, min, max)) return *value;
  const std::string before = std::string(name) + "=";
  const std::string after = " is not a number in " + std::to_string(min) + ".." + std::to_string(max) + "; using " +
                            std::to_string(fallback);
  const std::string value = Shown(text);
  Notice(NoticeText{.before = before, .name = value, .after = after});
  return fallback;
}

}  // namespace platform

// Environment numbers: a text is taken exactly when it is decimal digits
// (blanks around them allowed) of a value within the range, and then that
// value; nothing else is ever taken.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dos/environment_number.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int64_t min = data[0] % 8;
  const int64_t max = min + data[1] * 1000;
  const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
  const auto value = platform::ParseEnvironmentNumber(text, min, max);

  std::string_view digits = text;
  while (!digits.empty() && digits.front() == ' ') digits.remove_prefix(1);
  while (!digits.empty() && digits.back() == ' ') digits.remove_suffix(1);
  const bool all_digits = !digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos;
  if (!all_digits) {
    if (value) __builtin_trap();
    return 0;
  }
  // The value of the digits, as long as it stays below the range's end.
  int64_t expected = 0;
  bool beyond = false;
  for (char c : digits) {
    expected = expected * 10 + (c - '0');
    if (expected > max) {
      beyond = true;
      break;
    }
  }
  const bool within = !beyond && expected >= min;
  if (value.has_value() != within) __builtin_trap();
  if (value && *value != expected) __builtin_trap();
  return 0;
}

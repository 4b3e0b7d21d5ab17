#pragma once
// Numbers from environment variables, read strictly: decimal digits only
// (leading and trailing blanks allowed), within the variable's range. A
// value that is not such a number is named in one line on standard error
// and the default is used instead.

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

// The number that `text` holds when it is one within [min, max].
std::optional<int64_t> ParseEnvironmentNumber(std::string_view text, int64_t min, int64_t max);

// The value of the variable `name`: `fallback` when it is not set, and when
// it is no number within [min, max] (then with one line on stderr, e.g.
// "v-dp: VANTOREL_WALK_WORKERS=abc is not a number in 0..64; using 7").
int64_t EnvironmentNumber(const char* name, int64_t fallback, int64_t min, int64_t max);

}  // namespace platform

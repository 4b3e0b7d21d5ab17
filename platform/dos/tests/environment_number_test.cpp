/*
 * Checks the parser for numeric environment variables and the lookup built around it, which falls
 * back to a default and writes a notice to stderr when a value is refused. The parser gets plain
 * strings and explicit bounds; the lookup is driven through the real process environment, so its
 * tests set and clear variables as they go. The program name is set first because the notice
 * begins with it.
 */
#include "platform/dos/environment_number.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/dos/io_failure.h"

namespace platform {
namespace {

TEST(EnvironmentNumber, OnlyDecimalDigitsWithinTheRange) {
  struct Case {
    const char* text;
    std::optional<int64_t> value;
  } cases[] = {
      {"0", 0},           {"7", 7},           {"64", 64},         {" 12 ", 12},  {"007", 7},
      {"65", std::nullopt}, {"abc", std::nullopt}, {"", std::nullopt}, {"  ", std::nullopt},
      {"-1", std::nullopt}, {"+3", std::nullopt},  {"4x", std::nullopt}, {"0x10", std::nullopt},
      {"1e3", std::nullopt}, {"3.0", std::nullopt}, {"99999999999999999999999", std::nullopt},
  };
  // Both bounds are inclusive: with 0..64, "64" parses and "65" gives nullopt. Surrounding blanks
  // are accepted, but a string of blanks alone is no number.
  for (const auto& c : cases) EXPECT_EQ(ParseEnvironmentNumber(c.text, 0, 64), c.value) << '"' << c.text << '"';
  EXPECT_EQ(ParseEnvironmentNumber("9223372036854775807", 0, INT64_MAX), INT64_MAX);
  // One above INT64_MAX must come back as nullopt, not wrapped to a negative number or clamped to
  // the limit.
  EXPECT_EQ(ParseEnvironmentNumber("9223372036854775808", 0, INT64_MAX), std::nullopt);
  EXPECT_EQ(ParseEnvironmentNumber("2", 3, 9), std::nullopt);
}

TEST(EnvironmentNumber, ABadValueIsNamedInOneLineAndTheDefaultUsed) {
  SetProgramName("v-dp");
  ::unsetenv("VANTOREL_TEST_NUMBER");
  EXPECT_EQ(EnvironmentNumber("VANTOREL_TEST_NUMBER", 7, 0, 64), 7);
  ::setenv("VANTOREL_TEST_NUMBER", "12", 1);
  EXPECT_EQ(EnvironmentNumber("VANTOREL_TEST_NUMBER", 7, 0, 64), 12);
  ::setenv("VANTOREL_TEST_NUMBER", "abc\x1b[2J and much more text than fits", 1);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(EnvironmentNumber("VANTOREL_TEST_NUMBER", 7, 0, 64), 7);
  const std::string notice = ::testing::internal::GetCapturedStderr();
  // The escape byte is printed as '?', so a value cannot send control sequences to the terminal,
  // and the long rest is cut to " ...".
  EXPECT_EQ(notice, "v-dp: VANTOREL_TEST_NUMBER=abc?[2J ... is not a number in 0..64; using 7\n");
  ::unsetenv("VANTOREL_TEST_NUMBER");

  // The longest program name with the walkers' variable still fits in 79 columns.
  SetProgramName("vancostnl");
  const char* saved = std::getenv("VANTOREL_WALK_WORKERS");
  // Copied because the setenv below may invalidate the pointer from getenv; `saved` is afterwards
  // only tested for null, which tells unset from empty.
  const std::string kept = saved ? saved : "";
  ::setenv("VANTOREL_WALK_WORKERS", "far too long a value", 1);
  ::testing::internal::CaptureStderr();
  EnvironmentNumber("VANTOREL_WALK_WORKERS", 7, 0, 64);
  EXPECT_LE(::testing::internal::GetCapturedStderr().size(), 80u);  // 79 columns and the line end
  if (saved) {
    ::setenv("VANTOREL_WALK_WORKERS", kept.c_str(), 1);
  } else {
    ::unsetenv("VANTOREL_WALK_WORKERS");
  }
}

}  // namespace
}  // namespace platform

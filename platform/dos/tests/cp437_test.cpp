#include "platform/dos/cp437.h"

#include <gtest/gtest.h>

#include <string_view>

namespace platform {
namespace {

TEST(Cp437, RoundTripsNationalLettersAndRefusesOthers) {
  EXPECT_EQ(Cp437ToUtf8("\x84\x94\x81"), "äöü");
  EXPECT_EQ(Utf8ToCp437("Äpfel"), std::string("\x8E" "pfel"));
  EXPECT_FALSE(Utf8ToCp437("€").has_value());
  EXPECT_EQ(Cp437GlyphUtf8(1), "☺");
  EXPECT_EQ(Cp437GlyphUtf8(0xC9), "╔");
}

// Each boundary of well-formed UTF-8, and a sequence that the end of the bytes
// cuts off only while it is well-formed so far.
TEST(Cp437, DecodesOneUtf8CharacterWithItsStatus) {
  struct Case {
    std::string_view bytes;
    Utf8Status status;
    char32_t code_point;
    size_t length;
  };
  constexpr Utf8Status kComplete = Utf8Status::Complete, kIllFormed = Utf8Status::IllFormed,
                       kCutOff = Utf8Status::CutOff;
  const Case cases[] = {
      // bytes              status      code point  length
      {"A\x80",              kComplete,  U'A',       1},
      {"\xC3\xA4x",          kComplete,  U'ä',       2},
      {"\xC2\x80",           kComplete,  0x80,       2},
      {"\xC1\xBF",           kIllFormed, 0,          1},  // overlong
      {"\x80",               kIllFormed, 0,          1},  // stray continuation
      {"\xE0\xA0\x80",       kComplete,  0x800,      3},
      {"\xE0\x9F\xBF",       kIllFormed, 0,          1},  // overlong
      {"\xED\x9F\xBF",       kComplete,  0xD7FF,     3},
      {"\xED\xA0\x80",       kIllFormed, 0,          1},  // surrogate
      {"\xE2\x41\x80",       kIllFormed, 0,          1},  // no continuation
      {"\xF0\x90\x80\x80",   kComplete,  0x10000,    4},
      {"\xF0\x8F\xBF\xBF",   kIllFormed, 0,          1},  // overlong
      {"\xF4\x8F\xBF\xBF",   kComplete,  0x10FFFF,   4},
      {"\xF4\x90\x80\x80",   kIllFormed, 0,          1},  // beyond U+10FFFF
      {"\xF5\x80\x80\x80",   kIllFormed, 0,          1},  // no lead byte
      {"\xE2\x96",           kCutOff,    0,          1},
      {"\xF0\x90\x80",       kCutOff,    0,          1},
      {"\xE0\x80",           kIllFormed, 0,          1},  // ill-formed before its end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
    const Utf8Character decoded = DecodeUtf8Character(c.bytes);
    EXPECT_EQ(decoded.status, c.status);
    EXPECT_EQ(decoded.code_point, c.code_point);
    EXPECT_EQ(decoded.length, c.length);
  }
}

}  // namespace
}  // namespace platform

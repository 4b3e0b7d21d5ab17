#include "platform/dos/cp437.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Cp437, RoundTripsNationalLettersAndRefusesOthers) {
  EXPECT_EQ(Cp437ToUtf8("\x84\x94\x81"), "äöü");
  EXPECT_EQ(Utf8ToCp437("Äpfel"), std::string("\x8E" "pfel"));
  EXPECT_FALSE(Utf8ToCp437("€").has_value());
  EXPECT_EQ(Cp437GlyphUtf8(1), "☺");
  EXPECT_EQ(Cp437GlyphUtf8(0xC9), "╔");
}

}  // namespace
}  // namespace platform

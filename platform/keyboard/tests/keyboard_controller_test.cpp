// The keyboard controller's exchange: the typematic command, its parameter
// and the rate the keyboard behind it is given.

#include "platform/keyboard/keyboard_controller.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using platform::KeyboardController;
using platform::TypematicRate;

TEST(KeyboardController, TypematicCommandSetsTheDecodedRate) {
  std::optional<TypematicRate> given;
  KeyboardController kbc([&](TypematicRate r) {
    given = r;
    return true;
  });
  EXPECT_EQ(kbc.ReadStatus(), 0);
  kbc.WriteData(0xF3);
  EXPECT_EQ(kbc.ReadStatus(), KeyboardController::kOutputFull);
  EXPECT_EQ(kbc.ReadData(), 0xFA);
  // Taking the reply clears the output-full bit.
  EXPECT_EQ(kbc.ReadStatus(), 0);
  // F3h alone only arms the controller; the rate reaches the setter with the parameter byte.
  EXPECT_FALSE(given);
  kbc.WriteData(0x00);
  EXPECT_EQ(kbc.ReadData(), 0xFA);
  // Stops the test here when no rate came, since the lines below dereference the optional.
  ASSERT_TRUE(given);
  EXPECT_EQ(given->delay_ms, 250);
  EXPECT_EQ(given->period_ms, 33);
}

TEST(KeyboardController, RefusalsAnswerResend) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    bool keyboard_takes_rate;
    std::vector<uint8_t> replies;
  };
  // In the last row 20h completes the first command, so the second F3h must arm the controller
  // again: 7Fh without it would get FEh.
  const std::vector<Case> cases = {
      {"rate refused by the keyboard", {0xF3, 0x00}, false, {0xFA, 0xFE}},
      {"unknown command",              {0xED},       true,  {0xFE}},
      {"parameter without command",    {0x00},       true,  {0xFE}},
      {"second command after a rate",  {0xF3, 0x20, 0xF3, 0x7F}, true, {0xFA, 0xFA, 0xFA, 0xFA}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new controller for each case, so that no pending command carries over.
    KeyboardController kbc([&](TypematicRate) { return c.keyboard_takes_rate; });
    std::vector<uint8_t> replies;
    for (uint8_t b : c.bytes) {
      kbc.WriteData(b);
      // Read before the next write, because the controller holds one reply and a further write
      // would replace it.
      replies.push_back(kbc.ReadData());
    }
    EXPECT_EQ(replies, c.replies);
  }
}

// The period is rounded to the nearest millisecond: 0Bh gives (8 + 3) * 2 * 4167 = 91674 us, and
// adding 500 before the division makes it 92, not 91.
TEST(KeyboardController, TypematicCodes) {
  struct Case {
    uint8_t parameter;
    uint16_t delay_ms;
    uint16_t period_ms;
  };
  // parameter  delay  period
  const Case cases[] = {
      {0x00,  250,   33},   // 30 per second
      {0x0B,  250,   92},   // (8+3)*2 * 4.17
      {0x14,  250,  200},   // (8+4)*4 * 4.17
      {0x2C,  500,  100},   // delay code 1, rate (8+4)*2 * 4.17
      {0x7F, 1000,  500},   // 2 per second
  };
  for (const auto& c : cases) {
    // Cast to int because a uint8_t would be printed as a character.
    SCOPED_TRACE(static_cast<int>(c.parameter));
    const TypematicRate r = platform::DecodeTypematic(c.parameter);
    EXPECT_EQ(r.delay_ms, c.delay_ms);
    EXPECT_EQ(r.period_ms, c.period_ms);
  }
}

}  // namespace

/*
 * Checks how raw BIOS keys turn into key codes and what the waiting read does on the way: hooks,
 * sounds and the screen capture on Alt-K. The reading tests queue keys on a fake PC, read them
 * back as codes and inspect its tones or the capture buffer. The hooks can't capture the fixture,
 * so they count in namespace variables that SetUp clears.
 */
#include "shared/key_reader.h"

#include <gtest/gtest.h>

#include "platform/machine/bios_data_area.h"
#include "shared/screen_capture.h"
#include "shared/screen_cells.h"
#include "shared/startup.h"
#include "shared/tests/fake_pc.h"

namespace shared {
namespace {

using testing::FakePc;
using testing::FakePcOptions;

constexpr uint8_t kLeftShift = platform::bda::keyflags::kLeftShift;

// The code is the low byte, unless that is 0 or E0h; then it is 256 plus the scan code: 4FE0h
// gives 256 + 79 = 335.
TEST(KeyCodeOf, CharactersAndScanCodes) {
  struct Case {
    uint16_t raw, code;
  };
  const Case cases[] = {
      {0x1C0D, 13},  {0x011B, 27},  {0x3920, 32},  {0x0F09, 9},
      {0x1E61, 'a'}, {0x4800, 328}, {0x48E0, 328},  // keypad Up and the separate cursor block's Up
      {0x3B00, 315}, {0x0F00, 271}, {0x2500, 293}, {0x2D00, 301},
      {0x4700, 327}, {0x5100, 337}, {0x4FE0, 335}, {0x0081, 0x81},  // a national letter typed with Alt+digits
  };
  for (const Case& c : cases) EXPECT_EQ(KeyCodeOf(c.raw), c.code) << std::hex << c.raw;
}

int before_calls = 0, idle_calls = 0;

class Keys : public ::testing::Test {
 protected:
  void SetUp() override {
    StartUp();
    SetVideo(-1);
    pc.Fill(' ', 0x07);
    before_calls = idle_calls = 0;
    BeforeKeyHook = [] { ++before_calls; };
    IdleHook = [] { ++idle_calls; };
  }
  FakePc pc;
};

TEST_F(Keys, HooksRunWhileWaiting) {
  // Three polls come back empty before the key, so the idle hook runs three times and the other
  // once for the wait.
  pc.no_key_polls = 3;
  pc.PushKey(0x4800);
  EXPECT_EQ(ReadKeyCode(), 328);
  EXPECT_EQ(before_calls, 1);
  EXPECT_EQ(idle_calls, 3);
}

TEST_F(Keys, ShiftEscBeepsAndReadsAsZero) {
  pc.PushKey(0x011B, kLeftShift);
  pc.PushKey(0x011B);
  EXPECT_EQ(ReadKeyCode(), 0);
  ASSERT_EQ(pc.tones.size(), 2u);
  // The timer divisor is the 1193182 Hz clock over the pitch: 1000 Hz gives 1193.
  EXPECT_EQ(pc.tones[0].divisor, 1193182 / 1000);
  EXPECT_TRUE(pc.tones[0].on);
  EXPECT_FALSE(pc.tones[1].on);
  EXPECT_EQ(ReadKeyCode(), 27);  // plain Esc
  EXPECT_EQ(pc.tones.size(), 2u);
}

TEST_F(Keys, KeyClickAcknowledgesEveryKey) {
  KeyClick = true;
  pc.PushKey(0x1E61);
  EXPECT_EQ(ReadKeyCode(), 'a');
  ASSERT_EQ(pc.tones.size(), 2u);
  EXPECT_EQ(pc.tones[0].divisor, 1193182 / 500);
}

TEST(KeysEnhanced, EnhancedKeyboardReadsWithFunction10h) {
  FakePc pc({.enhanced_keyboard = true});
  StartUp();
  pc.PushKey(0x85E0);  // F11: only an enhanced read hands it out
  EXPECT_EQ(ReadKeyCode(), 256 + 0x85);
}

TEST_F(Keys, AltKCapturesThenTheWaitGoesOn) {
  WriteAt(1, 1, "Hello capture");
  pc.PushKeys({0x2500, 0x1C0D, 0x3920});  // Alt-K, Enter (copy), then Space
  EXPECT_EQ(ReadKeyCode(), 32);
  EXPECT_EQ(CaptureBuffer[0], "Hello capture");
  EXPECT_EQ(LastKey, 0);
  EXPECT_EQ(before_calls, 3);  // the wait, the capture's key, the wait again
}

TEST_F(Keys, AltKInsideACaptureDoesNothing) {
  WriteAt(1, 1, "abc");
  pc.PushKeys({0x2500, 0x2500, 0x011B, 0x3920});  // Alt-K, Alt-K (ignored), Esc, Space
  EXPECT_EQ(ReadKeyCode(), 32);
  // An empty first line shows that the capture ended on Esc without copying abc.
  EXPECT_EQ(CaptureBuffer[0], "");
  EXPECT_TRUE(CaptureEnabled);
}

TEST_F(Keys, FlushKeysEmptiesTheQueue) {
  pc.PushKeys({0x1E61, 0x1F73, 0x2064});
  // Set to a nonzero value so that the reset to 0 can be seen.
  LastKey = 99;
  FlushKeys();
  EXPECT_EQ(pc.KeysLeft(), 0u);
  EXPECT_EQ(LastKey, 0);
}

}  // namespace
}  // namespace shared

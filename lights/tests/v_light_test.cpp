// V-LIGHT's main sequence on a simulated AT: the words of the command line,
// the exit codes, the messages on the screen, the flag byte left behind,
// the bytes sent to the keyboard controller and the flash's patterns.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lights/v_light.h"
#include "platform/machine/bios_data_area.h"
#include "platform/machine/machine.h"
#include "shared/clock.h"

namespace {

namespace kf = platform::bda::keyflags;
// Leaves out the Insert bit that the tests also set, so that the flash's patterns compare as lock
// states alone.
constexpr uint8_t kLocks = kf::kCapsLock | kf::kNumLock | kf::kScrollLock;
constexpr uint16_t kColorSegment = 0xB800;

std::vector<platform::CommandWord> Words(const std::vector<std::string>& texts) {
  std::vector<platform::CommandWord> words;
  for (const auto& t : texts) words.push_back(platform::CommandWordFrom(t));
  return words;
}

uint8_t FlagByte(platform::Machine& m) { return m.Memory().Read8(platform::bda::kSegment, platform::bda::kKeyboardFlags); }
void SetFlagByte(platform::Machine& m, uint8_t v) { m.Memory().Write8(platform::bda::kSegment, platform::bda::kKeyboardFlags, v); }

// One screen row (1-based) of the colour text buffer, trailing blanks cut.
std::string Row(platform::Machine& m, int row) {
  std::string text;
  for (int col = 0; col < 80; ++col) {
    // A cell is two bytes, the character and then its attribute: row 9, index 59 is read at ((9 -
    // 1) * 80 + 59) * 2 = 1398.
    const uint8_t c = m.Memory().Read8(kColorSegment, static_cast<uint16_t>(((row - 1) * 80 + col) * 2));
    text += c == 0 ? ' ' : static_cast<char>(c);
  }
  // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is empty.
  // As trailing blanks are gone, a substr(59) on a row that ends earlier throws out_of_range.
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// Columns count from 1 here, while an index into Row's text counts from 0: column 75 is index 74,
// the first letter of the panel's On or Off.
uint8_t Attr(platform::Machine& m, int col, int row) {
  return m.Memory().Read8(kColorSegment, static_cast<uint16_t>(((row - 1) * 80 + col - 1) * 2 + 1));
}

// Tests that go through a table call SetUp again for each case, because their checks on row 1 need
// the output to begin at the top of the screen.
class VLight : public ::testing::Test {
 protected:
  void SetUp() override { machine_ = &platform::SelectMachine("at-ega"); }
  // The clock is global; without this, tests that run after the flash would still be on its
  // ticking clock.
  void TearDown() override { shared::TheClock = shared::kPlatformClock; }
  platform::Machine& m() { return *machine_; }
  platform::Machine* machine_ = nullptr;
};

// Both lock fields hold lock bits only; the loop adds the Insert bit to each.
struct WordCase {
  std::vector<std::string> args;
  uint8_t locks_before;
  int exit_code;
  std::string first_line;
  uint8_t locks_after;
};

// The table fixes the order of RunVLight's checks: Turbo or Flash first, then the action word,
// then the key word. So XYZ JA stops at its action with exit code 2, while XYZ ON passes that
// check and stops at its key with 0. Surplus words are ignored, as in "s t extra" and "TURBO ON".
TEST_F(VLight, WordsExitCodesAndStates) {
  constexpr uint8_t C = kf::kCapsLock, N = kf::kNumLock, S = kf::kScrollLock;
  const std::string kAction = " Use Off, On or Test (0,1,T) as last statement";
  const std::string kKey = " Use only CAPS, SCROLL or NUM (C,S,N)";
  // args                 locks before  exit  first line                          locks after
  const std::vector<WordCase> cases = {
      {{"CAPS", "ON"},        0,         0, "Vantorel: Setting Caps Lock On",     C},
      {{"caps", "on"},        0,         0, "Vantorel: Setting Caps Lock On",     C},
      {{"C", "1"},            N,         0, "Vantorel: Setting Caps Lock On",     C | N},
      {{"Caps", "Off"},       C | S,     0, "Vantorel: Setting Caps Lock Off",    S},
      {{"num", "1"},          0,         0, "Vantorel: Setting Num Lock On",      N},
      {{"n", "off"},          C | N | S, 0, "Vantorel: Setting Num Lock Off",     C | S},
      {{"s", "0"},            S,         0, "Vantorel: Setting Scroll Lock Off",  0},
      {{"SCROLL", "on"},      0,         0, "Vantorel: Setting Scroll Lock On",   S},
      {{"c", "t"},            C,         1, "Vantorel: Testing Caps Lock",        C},
      {{"C", "TEST"},         N | S,     0, "Vantorel: Testing Caps Lock",        N | S},
      {{"n", "t"},            N,         1, "Vantorel: Testing Num Lock",         N},
      {{"scroll", "test"},    C | N,     0, "Vantorel: Testing Scroll Lock",      C | N},
      {{"s", "t", "extra"},   S,         1, "Vantorel: Testing Scroll Lock",      S},
      {{"CAPS"},              0,         2, kAction,                              0},
      {{"caps", "maybe"},     C,         2, kAction,                              C},
      {{"caps", "o"},         0,         2, kAction,                              0},
      {{"XYZ", "ON"},         0,         0, kKey,                                 0},
      {{"CA", "ON"},          0,         0, kKey,                                 0},
      {{"CAPSLOCK", "t"},     C,         0, kKey,                                 C},
      {{"XYZ", "JA"},         0,         2, kAction,                              0},
      {{"XYZ"},               0,         2, kAction,                              0},
      {{"turbo"},             N,         0, "Vantorel: Turbo enabled...",         N},
      {{"TURBO", "ON"},       0,         0, "Vantorel: Turbo enabled...",         0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    SetUp();
    // Insert is set beforehand so that a switch which stored the lock bits alone, and so cleared
    // the other flags, would fail the last check.
    SetFlagByte(m(), static_cast<uint8_t>(c.locks_before | kf::kInsert));
    EXPECT_EQ(lights::RunVLight(Words(c.args)), c.exit_code);
    EXPECT_EQ(Row(m(), 1), c.first_line);
    EXPECT_EQ(FlagByte(m()), c.locks_after | kf::kInsert) << "only the lock's own bit changes";
  }
}

TEST_F(VLight, TestPrintsTheErrorlevelAndDrawsThePanel) {
  SetFlagByte(m(), kf::kCapsLock | kf::kScrollLock);
  EXPECT_EQ(lights::RunVLight(Words({"C", "T"})), 1);
  EXPECT_EQ(Row(m(), 2), "Returning errorlevel 1");
  EXPECT_EQ(Attr(m(), 1, 2), 0x07);
  // "Returning errorlevel " is 21 characters, so the digit stands in column 22; TestLock changes
  // the attribute just before writing it.
  EXPECT_EQ(Attr(m(), 22, 2), 0x0F);
  EXPECT_EQ(Row(m(), 3), "");
  EXPECT_EQ(Row(m(), 9).substr(59), " Caps Lock   : On");
  EXPECT_EQ(Row(m(), 10).substr(59), " Num Lock    : Off");
  EXPECT_EQ(Row(m(), 11).substr(59), " Scroll Lock : On");
  EXPECT_EQ(Attr(m(), 60, 9), 0x07);
  EXPECT_EQ(Attr(m(), 75, 9), 0x0E);
  EXPECT_EQ(Attr(m(), 75, 10), 0x0E);
  const auto& cursor = m().Memory();
  // The BIOS keeps the cursor zero-based, column at 40:50h and row at 40:51h. It ends below the
  // panel, not on row 3 under the two messages.
  EXPECT_EQ(cursor.Read8(0x40, 0x50), 0) << "cursor column 1";
  EXPECT_EQ(cursor.Read8(0x40, 0x51), 22) << "cursor row 23";
}

TEST_F(VLight, HelpScreenWithoutArguments) {
  SetFlagByte(m(), kf::kNumLock);
  EXPECT_EQ(lights::RunVLight({}), 2);
  EXPECT_NE(Row(m(), 4), "") << "the logo fills rows 1 to 8";
  // The state panel shares rows 9 to 11, so their left part is cut out before column 60: 26 blanks
  // and the title's 22 characters make 48. The rows below the panel are compared whole.
  EXPECT_EQ(Row(m(), 9).substr(0, 48), std::string(26, ' ') + "Vantorel lights On/Off");
  EXPECT_EQ(Attr(m(), 27, 9), 0x03);
  EXPECT_EQ(Row(m(), 10).substr(0, 50), std::string(26, ' ') + std::string(23, '\xC4') + ' ');
  EXPECT_EQ(Attr(m(), 27, 10), 0x01);
  EXPECT_EQ(Row(m(), 12), " Syntax :  V-LIGHT Key/Extra Action");
  EXPECT_EQ(Row(m(), 13), "");
  EXPECT_EQ(Row(m(), 14), " Key    :  CAPS, SCROLL or NUM (short C,S,N)");
  EXPECT_EQ(Row(m(), 16), " Action :  On, Off, Test (short 0=Off, 1=On, T=Test)");
  EXPECT_EQ(Row(m(), 17), "");
  EXPECT_EQ(Row(m(), 22), " V-LIGHT Flash       <=- Will flash the lights");
  EXPECT_EQ(Row(m(), 10).substr(59), " Num Lock    : On");
}

// The keyboard controller as a test sees it: every byte written to port
// 60h, and replies chosen per byte.
struct ControllerScript {
  std::vector<uint8_t> written;
  std::vector<uint8_t> replies;  // one per byte written; FAh when they run out
  bool stuck_busy = false;       // bit 1 never clears
  uint8_t reply = 0;
  bool reply_waiting = false;
};

// The port handlers keep a reference to the script, so it must live as long as the machine's ports
// may still be used.
void InstallController(platform::Machine& m, ControllerScript& s) {
  m.SetPort(
      0x64, [&s](platform::Machine&, uint16_t) -> uint8_t {
        // Reads 00h when idle, 01h once a reply waits and 02h or 03h when stuck, the two bits that
        // SendKeyboardByte polls.
        return static_cast<uint8_t>((s.stuck_busy ? 0x02 : 0) | (s.reply_waiting ? 0x01 : 0));
      },
      nullptr);
  m.SetPort(
      0x60,
      [&s](platform::Machine&, uint16_t) {
        s.reply_waiting = false;
        return s.reply;
      },
      [&s](platform::Machine&, uint16_t, uint8_t v) {
        // Taken before the push, so that it is the index of the byte being written: with replies
        // {FEh, FAh}, F3h gets FEh and 00h gets FAh.
        const size_t n = s.written.size();
        s.written.push_back(v);
        s.reply = n < s.replies.size() ? s.replies[n] : 0xFA;
        // Without this, the wait for a reply would use up all its polls and the send would return
        // false.
        s.reply_waiting = true;
      });
}

// SetFastestRepeat drops both results, so a refused F3h is still followed by 00h. A busy
// controller stops each send at its first poll, before the write, which is why that case expects
// no bytes at all.
TEST_F(VLight, TurboSendsTheRateCommandWhateverTheKeyboardSays) {
  struct Case {
    const char* what;
    std::vector<uint8_t> replies;
    bool stuck_busy;
    std::vector<uint8_t> expected_written;
  };
  const std::vector<Case> cases = {
      {"acknowledged",      {},           false, {0xF3, 0x00}},
      {"command refused",   {0xFE, 0xFA}, false, {0xF3, 0x00}},
      {"controller busy",   {},           true,  {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    ControllerScript script;
    script.replies = c.replies;
    script.stuck_busy = c.stuck_busy;
    InstallController(m(), script);
    EXPECT_EQ(lights::RunVLight(Words({"TURBO"})), 0);
    EXPECT_EQ(script.written, c.expected_written);
    EXPECT_EQ(Row(m(), 1), "Vantorel: Turbo enabled...");
  }
}

TEST_F(VLight, TurboOnAnXtTimesOutSilently) {
  machine_ = &platform::SelectMachine("xt-cga");  // no controller: port 64h reads FFh
  // FFh has bit 1 set, so the wait for an empty input buffer runs to its limit for both bytes; the
  // message and exit code stay the same.
  EXPECT_EQ(lights::RunVLight(Words({"turbo"})), 0);
  EXPECT_EQ(Row(m(), 1), "Vantorel: Turbo enabled...");
}

// A clock that moves one hundredth of a second per reading.
int32_t fake_hundredths = 0;
// Time passes only by being read, so a loop that waits on this clock ends after a fixed number of
// readings and not after a real delay.
int32_t TickingClock() { return fake_hundredths++; }

// The key tests double as the probe: each one samples the flag byte, so the test sees the lights
// exactly when the flash looks for a key.
TEST_F(VLight, FlashStepsThroughThePatternsAndRestoresTheStates) {
  shared::TheClock = {TickingClock, platform::ReadLocalDateTime};
  std::vector<uint8_t> patterns;  // the lock bits at each key test, repeats merged
  int tests_with_key = 0;
  auto key_test = [&](platform::Machine& mm, platform::Regs& r) {
    const uint8_t locks = FlagByte(mm) & kLocks;
    // One pattern may be tested for a key many times; only a change adds an entry.
    if (patterns.empty() || patterns.back() != locks) patterns.push_back(locks);
    const bool key = patterns.size() > 4;  // a key arrives during the second round's Caps Lock
    if (key) ++tests_with_key;
    // The BIOS reports an empty key buffer with the zero flag set. The first key is reported in
    // the same call that records the fifth pattern, the second round's Num Lock.
    r.set_zero(!key);
    if (key) r.ax = 0x1E61;
  };
  // Both the standard and the extended key test are replaced, so the patterns are recorded
  // whichever one is called.
  m().SetFunctionService(0x16, 0x01, key_test);
  m().SetFunctionService(0x16, 0x11, key_test);
  // Two locks at once match none of the single-lock patterns, so leaving the last pattern, Num
  // Lock alone, in place would fail the check on the flag byte.
  SetFlagByte(m(), kf::kNumLock | kf::kScrollLock | kf::kInsert);
  EXPECT_EQ(lights::RunVLight(Words({"Flash", "off"})), 0);
  const std::vector<uint8_t> expected = {kf::kCapsLock, kf::kNumLock, kf::kScrollLock, kf::kCapsLock,
                                         kf::kNumLock};
  EXPECT_EQ(patterns, expected);
  EXPECT_EQ(FlagByte(m()), kf::kNumLock | kf::kScrollLock | kf::kInsert);
  EXPECT_GE(tests_with_key, 1) << "the key is only tested, never taken";
  EXPECT_EQ(Row(m(), 1), "") << "the flash writes nothing";
}

}  // namespace

#include "sysinfo/dialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/machine/machine.h"
#include "shared/clock.h"
#include "shared/key_reader.h"
#include "shared/menu.h"
#include "shared/screen_cells.h"
#include "shared/startup.h"
#include "shared/window_stack.h"
#include "sysinfo/tests/screen_reader.h"

namespace sysinfo {
namespace {

using testing::AttrAt;
using testing::CharAt;
using testing::TextAt;

// Screen rows 1..25 as text, taken while a dialog waits.
std::vector<std::string> Picture() {
  std::vector<std::string> rows;
  for (int y = 0; y < 25; ++y) rows.push_back(TextAt(0, y, 80));
  return rows;
}

class Dialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SelectMachine("xt-cga");
    shared::StartUp();
    shared::SetVideo(-1);
    // A keyboard that never has a key waiting.
    auto no_key = [](platform::Machine&, platform::Regs& r) { r.set_zero(true); };
    platform::TheMachine().SetFunctionService(0x16, 0x01, no_key);
    platform::TheMachine().SetFunctionService(0x16, 0x11, no_key);
    before = Picture();
  }
  void TearDown() override { shared::TheClock = shared::kPlatformClock; }
  std::vector<std::string> before;
};

// A clock that runs 0.5 s per reading and takes the picture once the box is up.
std::vector<std::string> shown;
std::vector<uint8_t> shown_attrs;
int readings = 0;
int32_t FastTime() {
  if (++readings == 3) {
    shown = Picture();
    shown_attrs.clear();
    for (int x = 0; x < 80; ++x) shown_attrs.push_back(AttrAt(x, 10));
  }
  return readings * 50;
}

TEST_F(Dialogs, MessageBoxLayoutAndItsTimeout) {
  struct Case {
    std::string text;
    int left, right, bottom;  // zero-based frame columns and bottom row (top row 8)
  };
  const std::string long_text = std::string(70, 'a') + "bbb";
  const Case cases[] = {
      {"Does not work under a multitasker", 20, 58, 12},  // 33 characters: 40 - 18 - 1 to 40 + 18 + 1
      {long_text, 1, 76, 13},                             // two lines of at most 70
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    readings = 0;
    shared::TheClock.time_of_day_hundredths = FastTime;
    MessageBox(kNormalColours, c.text, true);
    EXPECT_GE(readings * 50, 1510);  // it closed itself after 15.1 seconds
    ASSERT_EQ(shown.size(), 25u);
    EXPECT_EQ(static_cast<uint8_t>(shown[8][static_cast<std::size_t>(c.left)]), 0xC9);
    EXPECT_EQ(static_cast<uint8_t>(shown[8][static_cast<std::size_t>(c.right)]), 0xBB);
    EXPECT_EQ(static_cast<uint8_t>(shown[static_cast<std::size_t>(c.bottom)][static_cast<std::size_t>(c.left)]), 0xC8);
    const std::string first_line = c.text.substr(0, 70);
    EXPECT_EQ(shown[10].substr(static_cast<std::size_t>(c.left + 3), first_line.size()), first_line);
    if (c.text.size() > 70) {
      EXPECT_EQ(shown[11].substr(static_cast<std::size_t>(c.left + 3), 3), "bbb");
    }
    EXPECT_EQ(shown_attrs[static_cast<std::size_t>(c.left)], kNormalColours.message_frame);
    EXPECT_EQ(shown_attrs[static_cast<std::size_t>(c.left + 3)], kNormalColours.message_text);
    EXPECT_EQ(Picture(), before);
    EXPECT_EQ(shared::WindowCount, 0);
  }
}

// Takes the picture at the first poll, then hands the menu one key per poll.
std::vector<uint16_t> poll_keys;
std::vector<uint8_t> box_attrs;
bool PollWithKeys(uint8_t&, uint8_t&) {
  if (shown.empty()) {
    shown = Picture();
    box_attrs = {AttrAt(21, 8), AttrAt(58, 9), AttrAt(24, 12), AttrAt(24, 10)};
  }
  shared::LastKey = poll_keys.empty() ? shared::key::kEsc : poll_keys.front();
  if (!poll_keys.empty()) poll_keys.erase(poll_keys.begin());
  return true;
}

TEST_F(Dialogs, ChoiceBoxLayoutAndResult) {
  struct Case {
    std::vector<uint16_t> keys;
    uint8_t result;
  };
  const Case cases[] = {
      {{shared::key::kEnter}, 3},
      {{shared::key::kUp, shared::key::kUp, shared::key::kEnter}, 1},
      {{shared::key::kDown, shared::key::kDown, shared::key::kEnter}, 2},  // 3 wraps to 1, then 2
      {{shared::key::kUp, shared::key::kEsc}, 7},
      {{shared::key::kAltX}, 7},
  };
  for (const Case& c : cases) {
    shown.clear();
    poll_keys = c.keys;
    shared::MenuPollHook = PollWithKeys;
    EXPECT_EQ(ChoiceBox(kNormalColours, "Change internal 486 8kb cache", {"On", "Off", "Exit"}, 7, 3), c.result);
    EXPECT_EQ(Picture(), before);
    EXPECT_EQ(shared::WindowCount, 0);
  }
  // " Change internal 486 8kb cache " is 31 long: backdrop columns 22 to 58 (one-based), rows 9 to 15.
  ASSERT_EQ(shown.size(), 25u);
  // The box inside it: columns 23 to 57, rows 10 to 14, the title filling its top line.
  EXPECT_EQ(shown[9].substr(22, 35), "\xDA\xB4 Change internal 486 8kb cache \xC3\xBF");
  EXPECT_EQ(shown[10].substr(24, 4), "On  ");
  EXPECT_EQ(shown[11].substr(24, 4), "Off ");
  EXPECT_EQ(shown[12].substr(24, 4), "Exit");
  EXPECT_EQ(static_cast<uint8_t>(shown[13][22]), 0xC0);
  ASSERT_EQ(box_attrs.size(), 4u);
  EXPECT_EQ(box_attrs[0], kNormalColours.choice_frame);  // the backdrop
  EXPECT_EQ(box_attrs[1], 0x08);                         // its shadow
  EXPECT_EQ(box_attrs[2], kNormalColours.choice_bar);    // the bar starts on line 3
  EXPECT_EQ(box_attrs[3], kNormalColours.choice_text);
}

}  // namespace
}  // namespace sysinfo

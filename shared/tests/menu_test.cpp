/*
 * Runs the menu bar on a fake PC and checks the key code it ends with, the line it hands back
 * through item, and the screen it leaves. Tests write the lines, fill shared settings such as
 * LineEnabled and LineHotKey, queue keys and then call MenuSelect, mostly through Select. A plain
 * call puts those settings back to their defaults, so they have to be set anew before the next
 * one. Poll and help hooks look at the menu's state while it waits.
 */
#include "shared/menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/key_reader.h"
#include "shared/screen_cells.h"
#include "shared/screen_kit.h"
#include "shared/startup.h"
#include "shared/tests/fake_pc.h"
#include "shared/window_stack.h"

namespace shared {
namespace {

using testing::FakePc;

// BIOS keys: scan code * 256 + character.
constexpr uint16_t kEnterKey = 0x1C0D, kEscKey = 0x011B, kUpKey = 0x4800, kDownKey = 0x5000, kHomeKey = 0x4700,
                   kEndKey = 0x4F00, kPgDnKey = 0x5100, kTabKey = 0x0F09, kShiftTabKey = 0x0F00, kAltXKey = 0x2D00,
                   kF1Key = 0x3B00;
// A scan code of 0 is enough, since the key code comes from the character byte when that is
// neither 0 nor E0h.
constexpr uint16_t Char(uint8_t c) { return c; }

std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

constexpr uint8_t kTextAttr = 0x1E, kBarAttr = 0x71;
constexpr uint8_t kTop = 5, kFirstCol = 10, kLastCol = 29;

class Menu : public ::testing::Test {
 protected:
  void SetUp() override {
    StartUp();
    SetVideo(-1);
    pc.Fill(' ', kTextAttr);
  }
  void WriteLines(const std::vector<std::string>& lines) {
    CurAttr = kTextAttr;
    for (std::size_t i = 0; i < lines.size(); ++i) WriteAt(kFirstCol, static_cast<uint8_t>(kTop + i), lines[i]);
  }
  uint16_t Select(uint8_t count, uint8_t& item, uint8_t kind = kMenuPlain) {
    return MenuSelect(kTop, count, item, kBarAttr, kFirstCol, kLastCol, kind);
  }
  FakePc pc;
};

TEST_F(Menu, KeysMoveTheBarOverDisabledLinesAndWrap) {
  struct Case {
    const char* what;
    uint8_t count, start;
    std::vector<int> disabled;
    std::vector<uint16_t> keys;
    uint16_t result;
    uint8_t line;
  };
  const Case cases[] = {
      {"start 0 means line 1", 4, 0, {}, {kEnterKey}, 13, 1},
      {"start past the end means the last line", 4, 9, {}, {kEnterKey}, 13, 4},
      {"up on line 1 wraps", 4, 1, {}, {kUpKey, kEnterKey}, 13, 4},
      {"down on the last line wraps", 4, 4, {}, {kDownKey, kEnterKey}, 13, 1},
      {"tab and shift-tab", 4, 2, {}, {kTabKey, kTabKey, kShiftTabKey, kEnterKey}, 13, 3},
      {"down skips a disabled line", 4, 1, {2}, {kDownKey, kEnterKey}, 13, 3},
      {"up skips a disabled line", 4, 3, {2}, {kUpKey, kEnterKey}, 13, 1},
      {"up onto a disabled line 1 goes round", 4, 2, {1}, {kUpKey, kEnterKey}, 13, 4},
      {"down onto a disabled last line goes round", 4, 3, {4}, {kDownKey, kEnterKey}, 13, 1},
      {"a disabled start line moves down", 4, 2, {2, 3}, {kEnterKey}, 13, 4},
      {"home skips disabled lines down", 4, 3, {1}, {kHomeKey, kEnterKey}, 13, 2},
      {"end and pgdn skip disabled lines up", 4, 1, {4}, {kEndKey, kEnterKey}, 13, 3},
      {"pgdn", 4, 1, {}, {kPgDnKey, kEnterKey}, 13, 4},
      {"esc reports the bar's line", 4, 1, {}, {kDownKey, kEscKey}, 27, 2},
      {"alt-x ends like esc", 4, 1, {}, {kDownKey, kDownKey, kAltXKey}, 27, 3},
      {"keys without a meaning are ignored", 4, 2, {}, {Char('z'), 0x4B00, kEnterKey}, 13, 2},
      {"the default hot key FFh picks line 1, disabled or not", 4, 3, {1}, {Char(0xFF)}, 13, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteLines({"One", "Two", "Three", "Four"});
    // Lines count from 1, the settings arrays from 0. The lines disabled here are enabled again by
    // the call itself, so cases don't affect one another.
    for (int line : c.disabled) LineEnabled[static_cast<std::size_t>(line - 1)] = false;
    pc.PushKeys(c.keys);
    uint8_t item = c.start;
    EXPECT_EQ(Select(c.count, item), c.result);
    EXPECT_EQ(item, c.line);
    EXPECT_EQ(pc.KeysLeft(), 0u);
  }
}

TEST_F(Menu, HotKeysMatchInAnyCase) {
  struct Case {
    const char* what;
    std::vector<uint8_t> hot_keys;  // lines 1..n
    bool reach_disabled;
    std::vector<int> disabled;
    uint16_t key;
    uint8_t line;
  };
  // A hot key ends the menu with 13, as Enter would. 132 and 142 are ä and Ä in code page 437, so
  // the upper-casing covers more than A to Z.
  const Case cases[] = {
      {"lower case matches upper case", {'O', 'T', 'H'}, true, {}, Char('t'), 2},
      {"a national letter matches its capital", {'O', 142, 'H'}, true, {}, Char(132), 2},
      {"the first matching line wins", {'A', 'B', 'B'}, true, {}, Char('b'), 2},
      {"reaches a disabled line when allowed", {'O', 'T', 'H'}, true, {3}, Char('h'), 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteLines({"One", "Two", "Three"});
    HotKeysReachDisabled = c.reach_disabled;
    for (std::size_t i = 0; i < c.hot_keys.size(); ++i) LineHotKey[i] = c.hot_keys[i];
    for (int line : c.disabled) LineEnabled[static_cast<std::size_t>(line - 1)] = false;
    pc.PushKey(c.key);
    uint8_t item = 1;
    EXPECT_EQ(Select(3, item), 13);
    EXPECT_EQ(item, c.line);
  }
}

TEST_F(Menu, HotKeyOfADisabledLineIsIgnoredWhenNotAllowed) {
  WriteLines({"One", "Two", "Three"});
  LineHotKey = {'O', 'T', 'H'};
  HotKeysReachDisabled = false;
  LineEnabled[2] = false;
  pc.PushKeys({Char('h'), kEscKey});
  uint8_t item = 1;
  EXPECT_EQ(Select(3, item), 27);
  EXPECT_EQ(item, 1);
}

TEST_F(Menu, ExitKeyInLowerCaseReturnsTheEntry) {
  WriteLines({"One", "Two"});
  ExitKeysOn = true;
  ExitKeys[4] = 'Q';
  ExitKeys[5] = key::kF1 + 1;  // F2
  pc.PushKeys({kDownKey, Char('q')});
  uint8_t item = 1;
  // The result is the table entry Q and not the typed q, so callers can compare with what they put
  // in ExitKeys.
  EXPECT_EQ(Select(2, item), 'Q');
  EXPECT_EQ(item, 2);
  // 3C00h is F2, code 256 + 60 = 316, which was in ExitKeys for the first call. It would end this
  // call too if the entries were still in force.
  pc.PushKeys({0x3C00, kEscKey});
  EXPECT_EQ(Select(2, item), 27);  // the settings were reset: exit keys are off again
}

TEST_F(Menu, BarPaintedWhileWaitingAndEveryAttributeBackAfter) {
  WriteLines({"One", "Two"});
  SetAttrAt(kFirstCol + 3, kTop + 1, 0x4F);  // an odd cell under the bar
  const std::vector<uint8_t> before = pc.Snapshot();
  // The hook is a lambda without captures, so what it records has to be static and is emptied
  // before the call.
  static std::vector<std::string> seen;
  seen.clear();
  static FakePc* the_pc = &pc;
  MenuPollHook = [](uint8_t&, uint8_t&) {
    seen.push_back(the_pc->RowAttrs(kTop + 1, kFirstCol - 1, kLastCol + 1));
    LastKey = kMenuPolledEnd;
    return true;
  };
  uint8_t item = 2;
  EXPECT_EQ(Select(2, item), kMenuPolledEnd);
  EXPECT_EQ(item, 2);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], "1E" + Repeat("71", 20) + "1E");
  EXPECT_EQ(pc.Snapshot(), before);
  EXPECT_EQ(LastKey, 0);
  EXPECT_EQ(CurAttr, kTextAttr);
}

TEST_F(Menu, F1HandsTheUpperCasedTopicToTheHelpHook) {
  struct Case {
    std::string line;
    std::string topic;
  };
  // Blanks at both ends go, letters become capitals in code page 437 and ^ is added at the end:
  // 84h turns into 8Eh.
  const Case cases[] = {
      {"  Disk cache   ", "DISK CACHE^"},
      {"national \x84", "NATIONAL \x8E^"},
      {std::string(20, 'x'), std::string(20, 'X') + "^"},
  };
  static std::vector<std::string> topics;
  for (const Case& c : cases) {
    topics.clear();
    pc.Fill(' ', kTextAttr);
    WriteLines({c.line});
    MenuHelpHook = [] { topics.push_back(HelpTopic); };
    pc.PushKeys({kF1Key, kEscKey});
    uint8_t item = 1;
    EXPECT_EQ(Select(1, item), 27);
    ASSERT_EQ(topics.size(), 1u);
    EXPECT_EQ(topics[0], c.topic);
    EXPECT_TRUE(HelpTopic.empty());
    EXPECT_EQ(MenuHelpHook, DefaultMenuHelpHook);  // callers set their hook before each call
  }
}

TEST_F(Menu, TopicOfFortyCharactersLosesTheMark) {
  WriteLines({});
  CurAttr = kTextAttr;
  // A topic is cut at 40 characters with the ^ counted in: 40 letters leave no room for it, while
  // 20 letters keep it. The bar runs to column 60 to take in the whole text.
  WriteAt(1, kTop, std::string(40, 'a'));
  static std::string topic;
  MenuHelpHook = [] { topic = HelpTopic; };
  pc.PushKeys({kF1Key, kEscKey});
  uint8_t item = 1;
  (void)MenuSelect(kTop, 1, item, kBarAttr, 1, 60, kMenuPlain);
  EXPECT_EQ(topic, std::string(40, 'A'));
}

TEST_F(Menu, KeepSettingsKindKeepsThemAndOtherKindsReset) {
  WriteLines({"One", "Two", "Three"});
  LineHotKey = {'O', 'T', 'H'};
  LineEnabled[1] = false;
  LineHelp[0] = "help one";
  pc.PushKeys({kDownKey, kEscKey});
  uint8_t item = 1;
  EXPECT_EQ(Select(3, item, kMenuKeepSettings), 27);
  EXPECT_EQ(item, 3);  // line 2 skipped
  pc.PushKeys({kDownKey, kEscKey});
  item = 1;
  EXPECT_EQ(Select(3, item, kMenuKeepSettings), 27);
  EXPECT_EQ(item, 3);
  EXPECT_EQ(LineHotKey[1], 'T');
  EXPECT_EQ(LineHelp[0], "help one");
  pc.PushKeys({kDownKey, kEscKey});
  item = 1;
  EXPECT_EQ(Select(3, item, kMenuPlain), 27);
  EXPECT_EQ(item, 3);
  EXPECT_TRUE(LineHelp[0].empty());  // emptied at the start of a plain call
  EXPECT_TRUE(LineEnabled[1]);
  EXPECT_EQ(LineHotKey[1], 0xFF);
}

TEST_F(Menu, HelpLineShowsTheBarLinesText) {
  WriteLines({"One", "Two"});
  LineHelp[0] = "^14First^7 line";
  LineHelp[1] = "Second line";
  HelpLineWidth = 30;
  static std::vector<std::string> help_rows;
  help_rows.clear();
  static FakePc* the_pc = &pc;
  static int polls = 0;
  polls = 0;
  MenuPollHook = [](uint8_t&, uint8_t&) {
    help_rows.push_back(the_pc->RowText(25, 1, 32));
    if (++polls == 1) {
      // ^14 and ^7 set the colour and take no cells: columns 1 to 5 hold First in 14, and column 6
      // is already 7.
      EXPECT_EQ(the_pc->AttrAt(1, 25), 14);
      EXPECT_EQ(the_pc->AttrAt(6, 25), 7);
      LastKey = key::kDown;  // acted on like a key
    } else {
      LastKey = kMenuPolledEnd;
    }
    return true;
  };
  uint8_t item = 1;
  EXPECT_EQ(Select(2, item, kMenuWithHelpLine), kMenuPolledEnd);
  EXPECT_EQ(item, 2);
  ASSERT_EQ(help_rows.size(), 2u);
  EXPECT_EQ(help_rows[0].substr(0, 30), "First line" + std::string(20, ' '));
  EXPECT_EQ(help_rows[1].substr(0, 30), "Second line" + std::string(19, ' '));
}

TEST_F(Menu, LastColumnZeroTakesTheInteriorWidthOfTheWindow) {
  OpenWindow(10, 5, 30, 10, 0x1F, 0x1E, 1, 1, 0x1F, "");  // with a shadow: right is the shadow column
  WriteAt(2, 1, "Item");
  static FakePc* the_pc = &pc;
  static std::string bar;
  MenuPollHook = [](uint8_t&, uint8_t&) {
    bar = the_pc->RowAttrs(6, 10, 31);
    LastKey = kMenuPolledEnd;
    return true;
  };
  uint8_t item = 1;
  (void)MenuSelect(1, 1, item, kBarAttr, 1, 0, kMenuPlain);
  CloseWindow();
  const std::string expected = "1F" + Repeat("71", 19);  // frame, then the interior
  EXPECT_EQ(bar.substr(0, expected.size()), expected);
  EXPECT_EQ(bar.substr(expected.size(), 2), "1F");
}

}  // namespace
}  // namespace shared

/*
 * Drives `SelectColour` with queued keys on a simulated PC and checks its return code, the chosen
 * attribute and the picture. A hook stores a copy of video memory each time the dialog is about to
 * wait for a key, so the tests can look at the dialog after it has closed. Wait 0 shows the
 * opening screen, and wait n shows the effect of the first n keys.
 */
#include "shared/colour_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dos/heap.h"
#include "shared/key_reader.h"
#include "shared/screen_cells.h"
#include "shared/screen_kit.h"
#include "shared/startup.h"
#include "shared/tests/fake_pc.h"

namespace shared {
namespace {

using testing::FakePc;

// BIOS keys: scan code * 256 + character.
constexpr uint16_t kEnter = 0x1C0D, kEsc = 0x011B, kSpace = 0x3920, kUp = 0x4800, kDown = 0x5000, kLeft = 0x4B00,
                   kRight = 0x4D00, kHome = 0x4700, kLowerB = 0x3062, kUpperB = 0x3042, kF1 = 0x3B00, kTab = 0x0F09,
                   kLetterX = 0x2D78;

// The dialog at 58,1 as V-COLOR places it: interior column c is screen
// column 58 + c, interior row r is screen row 1 + r.
constexpr uint8_t kLeft0 = 58, kTop0 = 1;
// Foreground 0 to 15 covers screen columns 61 to 76; -1 and 16 address the arrow columns on either
// side.
constexpr int GridCol(int fg) { return kLeft0 + 3 + fg; }
// Background 0 to 7 covers screen rows 5 to 12.
constexpr int GridRow(int bg) { return kTop0 + 4 + bg; }

// The hook captures nothing, so it reaches the current fixture's PC through this pointer.
FakePc* the_pc = nullptr;
std::vector<std::vector<uint8_t>> screens_at_key_wait;

class ColourDialog : public ::testing::Test {
 protected:
  // The `pc` member is built before this runs, so `StartUp` and `SetVideo` already meet the
  // simulated machine.
  void SetUp() override {
    StartUp();
    SetVideo(-1);
    // Varied cells behind the dialog make an incomplete restore show up in a comparison.
    pc.FillPattern();
    CurAttr = 0x07;
    the_pc = &pc;
    screens_at_key_wait.clear();
    BeforeKeyHook = [] { screens_at_key_wait.push_back(the_pc->Snapshot()); };
  }
  void TearDown() override { the_pc = nullptr; }

  // Character and attribute of a cell on the screen seen at the n-th key wait.
  static uint8_t CharSeen(std::size_t wait, int col, int row) { return screens_at_key_wait.at(wait).at(Cell(col, row)); }
  static uint8_t AttrSeen(std::size_t wait, int col, int row) {
    // The attribute is the byte after the character. `at` throws for a wait that did not happen
    // instead of reading past the end.
    return screens_at_key_wait.at(wait).at(Cell(col, row) + 1);
  }
  static std::string TextSeen(std::size_t wait, int row, int from_col, int to_col) {
    std::string text;
    for (int col = from_col; col <= to_col; ++col) text.push_back(static_cast<char>(CharSeen(wait, col, row)));
    return text;
  }
  // Byte offset on an 80-column screen: column 61, row 5 gives (4 * 80 + 60) * 2 = 760.
  static std::size_t Cell(int col, int row) { return static_cast<std::size_t>(((row - 1) * 80 + col - 1) * 2); }

  FakePc pc;
};

// An attribute holds the foreground in bits 0 to 3, the background in bits 4 to 6 and blink in bit
// 7. From 0x07, two steps right and one down give foreground 9 and background 1, so 0x19.
TEST_F(ColourDialog, KeysMoveTheSelectionAndEndTheDialog) {
  struct Case {
    uint8_t start;
    std::vector<uint16_t> keys;
    // The character byte of the closing key: 13 for Enter, 32 for Space, 27 for Esc.
    uint16_t ended_by;
    uint8_t chosen;
  };
  const Case cases[] = {
      {0x07, {kEnter}, 13, 0x07},
      {0x8F, {kEnter}, 13, 0x8F},                       // blink kept, mark on column 15
      {0x07, {kRight, kRight, kDown, kEnter}, 13, 0x19},
      {0x07, {kUp, kSpace}, 32, 0x77},                  // Space stores like Enter; Up on row 0 goes to row 7
      {0x70, {kDown, kEnter}, 13, 0x00},                // Down on row 7 goes to row 0
      {0x0F, {kRight, kEnter}, 13, 0x00},               // Right on column 15 goes to column 0
      {0x00, {kLeft, kEnter}, 13, 0x0F},
      {0x35, {kHome, kEnter}, 13, 0x00},
      {0x85, {kHome, kEnter}, 13, 0x80},                // Home keeps the blink
      {0x07, {kLowerB, kEnter}, 13, 0x87},
      {0x87, {kUpperB, kSpace}, 32, 0x07},
      {0x07, {kLetterX, kF1, kTab, kEnter}, 13, 0x07},  // other keys do nothing
      {0x07, {kRight, kDown, kEsc}, 27, 0x07},          // Esc keeps the start value
      {0x9C, {kLeft, kLowerB, kEsc}, 27, 0x9C},         // ... blink bit included
  };
  for (const Case& c : cases) {
    pc.PushKeys(c.keys);
    uint8_t attribute = c.start;
    // `attribute` is both start value and result. The braces turn the byte into an int so that a
    // failure prints a number, not a character.
    EXPECT_EQ(SelectColour(kLeft0, kTop0, 0x0B, 0x07, attribute), c.ended_by) << int{c.start};
    EXPECT_EQ(attribute, c.chosen) << int{c.start} << ", " << c.keys.size() << " keys";
    // Keys left over would mean that the dialog closed before the last one.
    EXPECT_EQ(pc.KeysLeft(), 0u);
  }
}

TEST_F(ColourDialog, MarkArrowsSampleAndValueLineFollowTheSelection) {
  pc.PushKeys({kRight, kRight, kDown, kEnter});
  uint8_t attribute = 0x07;
  SelectColour(kLeft0, kTop0, 0x0B, 0x07, attribute);
  // Four keys make four waits; the checks below index up to wait 3, so a different count stops the
  // test here.
  ASSERT_EQ(screens_at_key_wait.size(), 4u);
  struct Seen {
    std::size_t wait;
    int fg, bg;
    const char* value_line;
  };
  // The value line gives binary, hex and padded decimal: 00011001 is 19h and 25. Wait 2 follows
  // the two steps right, wait 3 the step down.
  const Seen seen[] = {{0, 7, 0, "00000111,07h,  7"}, {2, 9, 0, "00001001,09h,  9"}, {3, 9, 1, "00011001,19h, 25"}};
  for (const Seen& s : seen) {
    SCOPED_TRACE(s.wait);
    const auto a = static_cast<uint8_t>(s.fg + 16 * s.bg);
    // 0x0F is the character that marks the selected cell; the others hold the square 0xFE.
    EXPECT_EQ(CharSeen(s.wait, GridCol(s.fg), GridRow(s.bg)), 0x0F);
    EXPECT_EQ(AttrSeen(s.wait, GridCol(s.fg), GridRow(s.bg)), a);
    EXPECT_EQ(TextSeen(s.wait, kTop0 + 2, kLeft0 + 1, kLeft0 + 20), "    Sample color    ");
    for (int col = kLeft0 + 1; col <= kLeft0 + 20; ++col) EXPECT_EQ(AttrSeen(s.wait, col, kTop0 + 2), a);
    EXPECT_EQ(TextSeen(s.wait, kTop0 + 14, kLeft0 + 3, kLeft0 + 18), s.value_line);
    // Down arrow above and up arrow below the column, right and left arrows beside the row.
    std::string above(16, ' '), below(16, ' ');
    above[static_cast<std::size_t>(s.fg)] = '\x19';
    below[static_cast<std::size_t>(s.fg)] = '\x18';
    EXPECT_EQ(TextSeen(s.wait, kTop0 + 3, kLeft0 + 3, kLeft0 + 18), above);
    EXPECT_EQ(TextSeen(s.wait, kTop0 + 12, kLeft0 + 3, kLeft0 + 18), below);
    // Looks at all eight rows, so an arrow left behind at an old row fails too.
    for (int bg = 0; bg < 8; ++bg) {
      EXPECT_EQ(CharSeen(s.wait, GridCol(-1), GridRow(bg)), bg == s.bg ? 0x1A : ' ') << bg;
      EXPECT_EQ(CharSeen(s.wait, GridCol(16), GridRow(bg)), bg == s.bg ? 0x1B : ' ') << bg;
    }
  }
  // The cell left behind shows its square again.
  EXPECT_EQ(CharSeen(3, GridCol(9), GridRow(0)), 0xFE);
  // Column 7 was left by the first step right, column 9 by the step down.
  EXPECT_EQ(CharSeen(3, GridCol(7), GridRow(0)), 0xFE);
}

// Blink is part of each cell's attribute, so one press of B has to change all 128 cells while the
// mark stays in place.
TEST_F(ColourDialog, BlinkKeyRedrawsTheWholeGrid) {
  pc.PushKeys({kLowerB, kEnter});
  uint8_t attribute = 0x8F;
  SelectColour(kLeft0, kTop0, 0x0B, 0x07, attribute);
  ASSERT_EQ(screens_at_key_wait.size(), 2u);
  for (std::size_t wait = 0; wait < 2; ++wait) {
    // The start value 0x8F has blink on, and the key turns it off before the second wait.
    const uint8_t blink = wait == 0 ? 0x80 : 0x00;
    for (int bg = 0; bg < 8; ++bg) {
      for (int fg = 0; fg < 16; ++fg) {
        const bool mark = fg == 15 && bg == 0;
        EXPECT_EQ(CharSeen(wait, GridCol(fg), GridRow(bg)), mark ? 0x0F : 0xFE) << fg << "," << bg;
        // The sum rebuilds the attribute: foreground 15, background 7 and blink give 15 + 112 +
        // 128 = 255.
        EXPECT_EQ(AttrSeen(wait, GridCol(fg), GridRow(bg)), fg + 16 * bg + blink) << fg << "," << bg;
      }
    }
  }
  EXPECT_EQ(TextSeen(0, kTop0 + 14, kLeft0 + 3, kLeft0 + 18), "10001111,8Fh,143");
  EXPECT_EQ(TextSeen(1, kTop0 + 14, kLeft0 + 3, kLeft0 + 18), "00001111,0Fh, 15");
  EXPECT_EQ(attribute, 0x0F);
}

// 255 fills every digit position of the value line, so there is no padding in the decimal part.
TEST_F(ColourDialog, ValueLineOfTheLastAttribute) {
  pc.PushKeys({kEnter});
  uint8_t attribute = 0xFF;
  SelectColour(kLeft0, kTop0, 0x0B, 0x07, attribute);
  EXPECT_EQ(TextSeen(0, kTop0 + 14, kLeft0 + 3, kLeft0 + 18), "11111111,FFh,255");
  EXPECT_EQ(TextSeen(0, kTop0 + 13, kLeft0 + 1, kLeft0 + 20), " B-Blink/Intensity  ");
}

// Cursor position and attribute are set to unusual values first, so that a dialog which restored
// defaults instead of the saved state would fail.
TEST_F(ColourDialog, ScreenCursorAndAttributeComeBack) {
  KitGotoXY(12, 20);
  CurAttr = 0x4E;
  const std::vector<uint8_t> before = pc.Snapshot();
  const uint8_t shape_start = pc.cursor_start, shape_end = pc.cursor_end;
  pc.PushKeys({kRight, kLowerB, kDown, kSpace});
  uint8_t attribute = 0x07;
  SelectColour(kLeft0, kTop0, 0x0B, 0x07, attribute);
  EXPECT_EQ(pc.Snapshot(), before);
  EXPECT_EQ(CurAttr, 0x4E);
  EXPECT_EQ(KitWhereX(), 12);
  EXPECT_EQ(KitWhereY(), 20);
  EXPECT_EQ(pc.cursor_start, shape_start);
  EXPECT_EQ(pc.cursor_end, shape_end);
  EXPECT_FALSE(InWindow);
  // Right makes 0x08, B adds 0x80 and Down adds 0x10, which shows that the keys did act although
  // the screen is unchanged.
  EXPECT_EQ(attribute, 0x98);
}

using ColourDialogDeathTest = ColourDialog;

// Googletest runs suites whose names end in DeathTest before the others. The exit happens in a
// child process, while the small heap budget stays set here until the next `FakePc` resets it.
TEST_F(ColourDialogDeathTest, NoMemoryForTheWindowEndsTheProgramWith255) {
  platform::SetHeapBudget(22 * 17 * 2);  // short of the window with its shadow
  pc.PushKeys({kEnter});
  uint8_t attribute = 0x07;
  EXPECT_EXIT(SelectColour(kLeft0, kTop0, 0x0B, 0x07, attribute), ::testing::ExitedWithCode(255), "");
}

}  // namespace
}  // namespace shared

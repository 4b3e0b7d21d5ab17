/*
 * Opens and closes windows on the simulated PC and compares the screen cells, attributes and text
 * window state with values worked out from the rectangle given. The library keeps its state in
 * globals such as WindowCount, CurAttr and InWindow, so the fixture starts the library up again
 * before each test. Windows close in the reverse of the order they were opened, and what lay under
 * each one must come back. The last two tests expect the process to exit, which googletest checks
 * in a child process.
 */
#include "shared/window_stack.h"

#include <gtest/gtest.h>

#include "platform/dos/heap.h"
#include "shared/mouse_kit.h"
#include "shared/screen_cells.h"
#include "shared/screen_kit.h"
#include "shared/startup.h"
#include "shared/tests/fake_pc.h"

namespace shared {
namespace {

using testing::FakePc;
using testing::FakePcOptions;

// The simulated PC is a member, so it is constructed before SetUp runs and StartUp already finds
// it in place.
class Windows : public ::testing::Test {
 protected:
  void SetUp() override {
    StartUp();
    SetVideo(-1);
    // The pattern gives each cell the attribute (column + row) & 7Fh, which the tests use to
    // recognise cells that no window touched.
    pc.FillPattern();
    CurAttr = 0x07;
  }
  FakePc pc{FakePcOptions{.mouse_driver = true}};
};

// Everything besides the cells that closing a window must put back.
struct KitState {
  uint16_t win_min, win_max;
  uint8_t x, y, attr, origin_x, origin_y, shape_start, shape_end;
  bool in_window;
  bool operator==(const KitState&) const = default;
};
KitState Now(const FakePc& pc) {
  // Values go in by position and several neighbours share a type, so this order must follow the
  // fields of KitState; a swap would still compile.
  return {KitWinMin,     KitWinMax,     KitWhereX(),     KitWhereY(),   CurAttr,
          WindowOriginX, WindowOriginY, pc.cursor_start, pc.cursor_end, InWindow};
}

TEST_F(Windows, NestedWindowsRestoreEveryLevel) {
  KitGotoXY(7, 9);
  SetCursorShape(6, 7);
  CurAttr = 0x1E;
  std::vector<std::vector<uint8_t>> screens;
  std::vector<KitState> states;
  // The rectangles overlap and the third reaches the bottom row, so a wrong save area at one level
  // damages cells belonging to another.
  const struct {
    uint8_t l, t, r, b, style, shadow;
  } windows[] = {{5, 3, 60, 20, 2, 1}, {10, 5, 40, 12, 1, 2}, {20, 8, 79, 25, 0, 1}};
  uint8_t shape = 1;
  for (const auto& w : windows) {
    // Picture and state are taken before the window opens, so the last entry is what closing the
    // newest window must bring back.
    screens.push_back(pc.Snapshot());
    states.push_back(Now(pc));
    OpenWindow(w.l, w.t, w.r, w.b, 0x1F, 0x17, w.style, w.shadow, 0x1E, "Title");
    KitWrite("some text inside");
    // The cursor shape differs at each level (1/6, 2/7, 3/8), so restoring the wrong level's shape
    // shows.
    SetCursorShape(shape, static_cast<uint8_t>(shape + 5));
    ++shape;
  }
  EXPECT_EQ(WindowCount, 3);
  while (WindowCount > 0) {
    CloseWindow();
    EXPECT_EQ(pc.Snapshot(), screens.back()) << "level " << WindowCount;
    EXPECT_EQ(Now(pc), states.back()) << "level " << WindowCount;
    screens.pop_back();
    states.pop_back();
  }
  CloseWindow();  // none open: nothing happens
  EXPECT_EQ(WindowCount, 0);
}

TEST_F(Windows, FrameTitleShadowAndInterior) {
  OpenWindow(3, 2, 14, 6, 0x1F, 0x17, 2, 1, 0x1E, "Menu");
  // Title right-aligned in the top line, between the style's marks.
  EXPECT_EQ(pc.RowText(2, 3, 14), "\xC9\xCD\xCD\xCD\xCD\xB9Menu\xCC\xBB");
  // "Menu" takes columns 9 to 12 in the title attribute; the marks in columns 8 and 13 keep the
  // frame's.
  EXPECT_EQ(pc.RowAttrs(2, 8, 13), "1F1E1E1E1E1F");
  EXPECT_EQ(pc.RowText(3, 3, 14), "\xBA          \xBA");
  EXPECT_EQ(pc.RowAttrs(3, 3, 5), "1F1717");
  // Solid shadow: column 15 from row 3 to 6, row 7 from column 4 to 15.
  EXPECT_EQ(pc.AttrAt(15, 2), (15 + 2) & 0x7F);
  for (int row = 3; row <= 6; ++row) EXPECT_EQ(pc.AttrAt(15, row), 0x08) << row;
  for (int col = 4; col <= 15; ++col) EXPECT_EQ(pc.AttrAt(col, 7), 0x08) << col;
  EXPECT_EQ(pc.AttrAt(3, 7), (3 + 7) & 0x7F);
  // The interior is the text window; the cursor at its top-left cell.
  EXPECT_EQ(KitWinMin, (3 - 1) << 8 | (4 - 1));
  // Row in the high byte, column in the low byte, both from zero: the corners 4,3 and 13,5 become
  // 0203h and 040Ch.
  EXPECT_EQ(KitWinMax, (5 - 1) << 8 | (13 - 1));
  EXPECT_EQ(pc.cursor_col, 3);
  EXPECT_EQ(pc.cursor_row, 2);
  EXPECT_EQ(CurAttr, 0x17);
  WriteAt(1, 1, "x");
  EXPECT_EQ(pc.CharAt(4, 3), 'x');
  const auto& record = WindowStack[1];
  EXPECT_EQ(record.right, 15);  // the saved area includes the shadow
  EXPECT_EQ(record.bottom, 7);
  EXPECT_EQ(record.shadow, 1);
}

TEST_F(Windows, SeeThroughShadowKeepsTheText) {
  uint8_t under = pc.CharAt(12, 4);
  OpenWindow(3, 2, 10, 3, 0x1F, 0x17, 1, 2, 0x1E, "");
  EXPECT_EQ(pc.CharAt(12, 4), under);
  // The mask 87h keeps blink and the three basic foreground bits but drops background and
  // intensity: 0Fh becomes 07h.
  EXPECT_EQ(pc.AttrAt(11, 4), ((11 + 4) & 0x7F) & 0x87);
}

TEST_F(Windows, ShadowAtTheScreenEdgeStaysInsideTheRectangle) {
  // No room is left beyond column 80 and row 25, so the shadow is taken out of the window's own
  // rectangle.
  OpenWindow(60, 20, 80, 25, 0x1F, 0x17, 1, 1, 0x1E, "");
  const auto& record = WindowStack[1];
  EXPECT_EQ(record.right, 80);
  EXPECT_EQ(record.bottom, 25);
  EXPECT_EQ(pc.CharAt(79, 20), 0xBF);  // frame one column narrower ...
  EXPECT_EQ(pc.CharAt(60, 24), 0xC0);  // ... and one row shorter
  EXPECT_EQ(pc.AttrAt(80, 21), 0x08);
  EXPECT_EQ(pc.AttrAt(70, 25), 0x08);
}

TEST_F(Windows, TitlesAreCutToTheFrame) {
  struct Case {
    uint8_t right;
    const char* title;
    const char* top;
  };
  // The literals are split because a hex escape takes in each hex digit that follows: unsplit, the
  // "A" of "A long" would become part of \xB4.
  const Case cases[] = {
      {12, "A long title",
       "\xDA\xB4"
       "A long\xC3\xBF"},                // 12 - 3 - 3 = 6 characters
      {6, "Title", "\xDA\xB4\xC3\xBF"},  // width 4: the marks with nothing between
      {5, "Title", "\xB4\xC3\xBF"},      // narrower still: the left mark over the corner
  };
  for (const Case& c : cases) {
    OpenWindow(3, 2, c.right, 5, 0x1F, 0x17, 1, 0, 0x1E, c.title);
    SCOPED_TRACE(c.title);
    std::string top = c.top;
    EXPECT_EQ(pc.RowText(2, 3, c.right), top);
    CloseWindow();
  }
}

TEST_F(Windows, TextWindowAndOriginByStyle) {
  struct Case {
    uint8_t style;
    uint8_t kit_left, kit_top, kit_right, kit_bottom, origin_x, origin_y;
  };
  // Style 0 uses the whole rectangle, styles 6 and 7 give up the top and bottom rows, and style 2
  // gives up all four sides. The origin is the text window's corner minus one.
  const Case cases[] = {
      {0, 10, 5, 30, 12, 9, 4},
      {6, 10, 6, 30, 11, 9, 5},
      {7, 10, 6, 30, 11, 9, 5},
      {2, 11, 6, 29, 11, 10, 5},
  };
  for (const Case& c : cases) {
    OpenWindow(10, 5, 30, 12, 0x1F, 0x17, c.style, 0, 0x1E, "");
    SCOPED_TRACE(c.style);
    EXPECT_EQ(KitWinMin, (c.kit_top - 1) << 8 | (c.kit_left - 1));
    EXPECT_EQ(KitWinMax, (c.kit_bottom - 1) << 8 | (c.kit_right - 1));
    EXPECT_EQ(WindowOriginX, c.origin_x);
    EXPECT_EQ(WindowOriginY, c.origin_y);
    EXPECT_TRUE(InWindow);
    CloseWindow();
  }
}

TEST_F(Windows, MouseIsHiddenWhileDrawingAndShownAgainOnClose) {
  MouseShow(true);
  ASSERT_TRUE(MouseCursorVisible());
  OpenWindow(5, 5, 20, 10, 0x1F, 0x17, 1, 0, 0x1E, "");
  EXPECT_FALSE(MouseCursorVisible());
  EXPECT_EQ(pc.mouse_hides, 1);
  CloseWindow();
  EXPECT_TRUE(MouseCursorVisible());
  // The count is a running total: one show from the test itself, one from closing the window.
  EXPECT_EQ(pc.mouse_shows, 2);
}

TEST_F(Windows, ExplodingFrameEndsAtFullSize) {
  ExplodeWindows = true;
  ExplodeDelay = 0;
  OpenWindow(2, 2, 60, 20, 0x1F, 0x17, 1, 0, 0x1E, "");
  EXPECT_EQ(pc.CharAt(2, 2), 0xDA);
  EXPECT_EQ(pc.CharAt(60, 20), 0xD9);
  // Row 11 is the middle of rows 2 to 20.
  EXPECT_EQ(pc.RowText(11, 3, 59), std::string(57, ' '));  // the growth steps were cleared over
}

TEST_F(Windows, SweepsPlayWhenWindowSoundIsOn) {
  WindowSound = true;
  OpenWindow(5, 5, 20, 10, 0x1F, 0x17, 1, 0, 0x1E, "");
  ASSERT_FALSE(pc.tones.empty());
  EXPECT_FALSE(pc.tones.back().on);
  // A divisor is the timer clock divided by the pitch, so the highest tone has the smallest one:
  // 1400 Hz gives 852, and the margin allows 842.
  const uint16_t lowest_divisor = 1193182 / 1400;
  for (const auto& tone : pc.tones) {
    if (tone.on) {
      EXPECT_GE(tone.divisor, lowest_divisor - 10);
    }
  }
}

using WindowsDeathTest = Windows;

TEST_F(WindowsDeathTest, NoMemoryForTheSaveAreaEndsWith255) {
  // A full screen of 80 x 25 two-byte cells needs 4000 bytes, well over this budget.
  platform::SetHeapBudget(1000);
  EXPECT_EXIT(OpenWindow(1, 1, 80, 25, 0x1F, 0x17, 1, 0, 0x1E, ""), ::testing::ExitedWithCode(255), "");
}

TEST_F(WindowsDeathTest, AThirtyThirdWindowEndsWith255) {
  // The first 32 windows fit and the 33rd ends the process. The loop runs inside the statement, so
  // those windows are opened in the child alone.
  EXPECT_EXIT(
      {
        for (int i = 0; i < 33; ++i) OpenWindow(1, 1, 10, 5, 0x1F, 0x17, 1, 0, 0x1E, "");
      },
      ::testing::ExitedWithCode(255), "");
}

}  // namespace
}  // namespace shared

/*
 * Works the screen capture with queued keys on a fake PC: cursor keys move a marked block, up,
 * down, left and right with shift size it, Enter copies its rows to CaptureBuffer and Esc leaves
 * without copying. Capture holds the block's place and size and keeps them from one call to the
 * next, so tests either set it or check what the last call left. CaptureBlock waits until it reads
 * an ending key, so Enter or Esc must be queued last before it is called.
 */
#include "shared/screen_capture.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/machine/bios_data_area.h"
#include "shared/key_reader.h"
#include "shared/screen_cells.h"
#include "shared/startup.h"
#include "shared/tests/fake_pc.h"

namespace shared {
namespace {

using testing::FakePc;

constexpr uint8_t kShift = platform::bda::keyflags::kRightShift;
constexpr uint16_t kEsc = 0x011B, kEnter = 0x1C0D;
constexpr uint16_t kUp = 0x4800, kDown = 0x5000, kLeft = 0x4B00, kRight = 0x4D00, kHome = 0x4700, kEnd = 0x4F00,
                   kPgUp = 0x4900, kPgDn = 0x5100, kTab = 0x0F09, kShiftTab = 0x0F00;

class CaptureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartUp();
    SetVideo(-1);
    pc.Fill(' ', 0x07);
  }
  FakePc pc;
};

TEST_F(CaptureTest, KeysMoveAndSizeTheBlock) {
  struct Block {
    int x, y, h, w;
  };
  struct Case {
    const char* name;
    Block start;
    std::vector<uint16_t> keys;
    bool shift;
    Block end;
  };
  // A block must end on the 25-row, 80-column screen: with height 3 the lowest start row is 25 - 3
  // + 1 = 23, with width 20 the last start column is 80 - 20 + 1 = 61. Page keys move 5 rows and
  // tabs 10 columns, stopping at those limits: tab from 55 gives 61, not 65. Growing at the bottom
  // moves the block up, from 23 to 22 for height 4.
  const Case cases[] = {
      {"up", {5, 10, 3, 20}, {kUp}, false, {5, 9, 3, 20}},
      {"up on row 1 goes to the bottom", {5, 1, 3, 20}, {kUp}, false, {5, 23, 3, 20}},
      {"shift up shrinks", {5, 10, 3, 20}, {kUp}, true, {5, 10, 2, 20}},
      {"shift up stops at 1", {5, 10, 1, 20}, {kUp}, true, {5, 10, 1, 20}},
      {"down", {5, 10, 3, 20}, {kDown}, false, {5, 11, 3, 20}},
      {"down at the bottom goes to row 1", {5, 23, 3, 20}, {kDown}, false, {5, 1, 3, 20}},
      {"shift down grows", {5, 10, 3, 20}, {kDown}, true, {5, 10, 4, 20}},
      {"shift down at the bottom grows upwards", {5, 23, 3, 20}, {kDown}, true, {5, 22, 4, 20}},
      {"shift down stops at 16", {5, 10, 16, 20}, {kDown}, true, {5, 10, 16, 20}},
      {"left", {5, 10, 3, 20}, {kLeft}, false, {4, 10, 3, 20}},
      {"left stops at 1", {1, 10, 3, 20}, {kLeft}, false, {1, 10, 3, 20}},
      {"shift left narrows", {5, 10, 3, 20}, {kLeft}, true, {5, 10, 3, 19}},
      {"right", {5, 10, 3, 20}, {kRight}, false, {6, 10, 3, 20}},
      {"right stops at the edge", {60, 10, 3, 20}, {kRight, kRight}, false, {61, 10, 3, 20}},
      {"shift right widens and keeps on screen", {60, 10, 3, 20}, {kRight}, true, {60, 10, 3, 21}},
      {"shift right stops at the screen width", {1, 10, 3, 80}, {kRight}, true, {1, 10, 3, 80}},
      {"home to column 1", {5, 10, 3, 20}, {kHome}, false, {1, 10, 3, 20}},
      {"home again to row 1", {1, 10, 3, 20}, {kHome}, true, {1, 1, 3, 20}},
      {"end to the last column", {5, 10, 3, 20}, {kEnd}, false, {61, 10, 3, 20}},
      {"end again to the last row", {5, 10, 3, 20}, {kEnd, kEnd}, false, {61, 23, 3, 20}},
      {"page up", {5, 10, 3, 20}, {kPgUp}, false, {5, 5, 3, 20}},
      {"page up near the top", {5, 5, 3, 20}, {kPgUp}, false, {5, 1, 3, 20}},
      {"page down", {5, 10, 3, 20}, {kPgDn}, false, {5, 15, 3, 20}},
      {"page down near the bottom", {5, 18, 3, 20}, {kPgDn}, false, {5, 23, 3, 20}},
      {"tab", {5, 10, 3, 20}, {kTab}, false, {15, 10, 3, 20}},
      {"tab in the middle", {45, 10, 3, 20}, {kTab}, false, {55, 10, 3, 20}},
      {"tab near the edge", {55, 10, 3, 20}, {kTab}, false, {61, 10, 3, 20}},
      {"shift-tab", {25, 10, 3, 20}, {kShiftTab}, false, {15, 10, 3, 20}},
      {"shift-tab near the start", {8, 10, 3, 20}, {kShiftTab}, false, {1, 10, 3, 20}},
      {"other keys do nothing", {5, 10, 3, 20}, {0x1E61}, false, {5, 10, 3, 20}},
      {"a block past the bottom is fitted first", {5, 25, 3, 20}, {0x1E61}, false, {5, 23, 3, 20}},
      // The fit asks X + W > ScreenCols, so a block ending in the last column restarts at column 1.
      {"a block at the right edge starts at 1", {61, 10, 3, 20}, {0x1E61}, false, {1, 10, 3, 20}},
  };
  for (const Case& c : cases) {
    Capture = {static_cast<uint8_t>(c.start.x), static_cast<uint8_t>(c.start.y), static_cast<uint8_t>(c.start.h),
               static_cast<uint8_t>(c.start.w), 0x71};
    for (uint16_t key : c.keys) pc.PushKey(key, c.shift ? kShift : 0);
    // Esc goes in without shift, because Shift-Esc is read as code 0 and wouldn't end the capture.
    pc.PushKey(kEsc);
    CaptureBlock();
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Capture.x, c.end.x);
    EXPECT_EQ(Capture.y, c.end.y);
    EXPECT_EQ(Capture.height, c.end.h);
    EXPECT_EQ(Capture.width, c.end.w);
  }
}

TEST_F(CaptureTest, ZTwiceGivesFullWidthThenOneRow) {
  pc.PushKeys({'Z', kEsc});
  CaptureBlock();
  EXPECT_EQ(Capture.width, 80);
  EXPECT_EQ(Capture.height, 16);
  EXPECT_EQ(Capture.x, 1);
  EXPECT_EQ(Capture.y, 1);
  // Capture isn't touched between the calls: the second Z finds the block at full size and cuts it
  // to one row.
  pc.PushKeys({'z', kEsc});
  CaptureBlock();
  EXPECT_EQ(Capture.height, 1);
}

TEST_F(CaptureTest, EnterCopiesTheBlockTopRowFirstWithoutTrailingBlanks) {
  CaptureBuffer[0] = "older";
  WriteAt(3, 4, "first row   ");
  WriteAt(3, 6, "  third");
  Capture = {3, 4, 3, 10, 0x71};  // rows 4..6, columns 3..12; row 5 is blank
  pc.PushKey(kEnter);
  CaptureBlock();
  EXPECT_EQ(CaptureBuffer[0], "first row");
  EXPECT_EQ(CaptureBuffer[1], "");
  EXPECT_EQ(CaptureBuffer[2], "  third");
  // The three new lines move the older one from index 0 to 3.
  EXPECT_EQ(CaptureBuffer[3], "older");
}

TEST_F(CaptureTest, HighlightIsShownWhileWaitingAndPutBack) {
  // An attribute unlike its neighbours shows that the old values are put back cell by cell and not
  // as one colour.
  SetAttrAt(2, 2, 0x1E);
  Capture = {1, 2, 1, 3, 0x71};
  std::string seen;
  // The hook can't capture locals, so it reaches them through static pointers, set again whenever
  // the test runs.
  static FakePc* current = nullptr;
  static std::string* seen_attrs = nullptr;
  current = &pc;
  seen_attrs = &seen;
  BeforeKeyHook = [] { *seen_attrs = current->RowAttrs(2, 1, 4); };
  pc.PushKey(kEsc);
  CaptureBlock();
  // Columns 1 to 3 carry the highlight and column 4, outside the block, keeps 07h.
  EXPECT_EQ(seen, "71717107");
  EXPECT_EQ(pc.RowAttrs(2, 1, 4), "071E0707");
}

TEST_F(CaptureTest, InWindowIsKeptAndCoordinatesAreAbsolute) {
  WriteAt(1, 1, "absolute");
  // Set after the text is written; with the origin at 10, 10 a window-relative capture would read
  // other cells than the text at 1, 1.
  InWindow = true;
  WindowOriginX = 10;
  WindowOriginY = 10;
  Capture = {1, 1, 1, 8, 0x71};
  pc.PushKey(kEnter);
  CaptureBlock();
  EXPECT_EQ(CaptureBuffer[0], "absolute");
  EXPECT_TRUE(InWindow);
  EXPECT_TRUE(CaptureEnabled);
}

TEST(CaptureBuffer, PushKeepsSixteenNewestFirstAndCutsLines) {
  // No fixture is used, so the capture state is set up directly. The buffer has 16 places, and the
  // 17th line pushes out the first.
  InitCapture();
  for (int i = 1; i <= 17; ++i) PushCaptureLine(std::to_string(i));
  EXPECT_EQ(CaptureBuffer[0], "17");
  EXPECT_EQ(CaptureBuffer[15], "2");  // line 1 was dropped
  PushCaptureLine(std::string(200, 'x'));
  EXPECT_EQ(CaptureBuffer[0].size(), 132u);
}

}  // namespace
}  // namespace shared

/*
 * Runs the text-screen routines against a simulated PC and compares the cells, attributes, cursor
 * and library globals they leave behind. A machine has to be in place before StartUp, and SetVideo
 * then derives adapter, segment and size from it, so the order machine, StartUp, SetVideo matters
 * wherever the size or segment is checked. Drawing tests share the Screen fixture, whose dotted
 * background makes stray writes visible next to the expected text. Columns and rows passed to the
 * library count from 1, while the simulated cursor counts from 0.
 */
#include "shared/screen_cells.h"

#include <gtest/gtest.h>

#include "platform/machine/machine.h"
#include "shared/screen_kit.h"
#include "shared/startup.h"
#include "shared/tests/fake_pc.h"

namespace shared {
namespace {

using testing::FakeAdapter;
using testing::FakePc;
using testing::FakePcOptions;

TEST(DetectAdapter, EveryProbeBranchAndItsGeometry) {
  struct Case {
    FakeAdapter adapter;
    uint8_t mode, bios_rows;
    Adapter expected;
    uint16_t segment;
    uint8_t rows;
    bool snow;
  };
  // The two EGA cases differ only in the video mode: 3 gives B800h and 7 gives B000h while adapter
  // and 43 rows stay the same, so the segment must follow the mode. Only the CGA case expects the
  // snow wait.
  const Case cases[] = {
      {FakeAdapter::Mda, 7, 25, Adapter::Monochrome, 0xB000, 25, false},
      {FakeAdapter::Cga, 3, 43, Adapter::Cga, 0xB800, 25, true},  // CGA rows are always 25
      {FakeAdapter::Ega, 3, 43, Adapter::Ega, 0xB800, 43, false},
      {FakeAdapter::Ega, 7, 43, Adapter::Ega, 0xB000, 43, false},  // EGA on a monochrome monitor
      {FakeAdapter::Mcga, 3, 25, Adapter::Mcga, 0xB800, 25, false},
      {FakeAdapter::Vga, 3, 50, Adapter::Vga, 0xB800, 50, false},
  };
  for (const Case& c : cases) {
    FakePc pc({.adapter = c.adapter, .video_mode = c.mode, .bios_rows = c.bios_rows});
    StartUp();
    SetVideo(-1);
    // Modes here are single digits, so adapter times ten plus mode labels the two EGA cases
    // differently.
    SCOPED_TRACE(static_cast<int>(c.adapter) * 10 + c.mode);
    EXPECT_EQ(AdapterType, static_cast<uint8_t>(c.expected));
    EXPECT_EQ(VideoSegment, c.segment);
    EXPECT_EQ(ScreenRows, c.rows);
    EXPECT_EQ(SnowWait, c.snow);
  }
}

TEST(ReadScreenSize, OverridesAndClamping) {
  struct Case {
    uint8_t bios_cols, bios_rows, cols_override, rows_override;
    uint8_t cols, half, rows;
  };
  // A zero override means the BIOS value counts. The half comes from the column count before it is
  // limited: 40 gives 20 although the columns rise to 80, and 250 gives 125 although they stop at
  // 200. Rows of 12 become 25 and rows of 120 become 100.
  const Case cases[] = {
      {40, 25, 0, 0, 80, 20, 25},                                    // 40-column mode: half of the BIOS value
      {132, 60, 0, 0, 132, 66, 60},   {80, 120, 0, 0, 80, 40, 100},  // rows clamped
      {80, 12, 0, 0, 80, 40, 25},     {80, 25, 100, 30, 100, 50, 30},
      {80, 25, 250, 0, 200, 125, 25},  // columns clamped after the half is taken
  };
  for (const Case& c : cases) {
    FakePc pc({.adapter = FakeAdapter::Vga, .bios_cols = c.bios_cols, .bios_rows = c.bios_rows});
    StartUp();
    // The overrides must be in place before SetVideo, which works out the size; set after it, they
    // would leave the BIOS size standing.
    ColsOverride = c.cols_override;
    RowsOverride = c.rows_override;
    SetVideo(-1);
    SCOPED_TRACE(c.bios_cols * 1000 + c.bios_rows);
    EXPECT_EQ(ScreenCols, c.cols);
    EXPECT_EQ(HalfCols, c.half);
    EXPECT_EQ(ScreenRows, c.rows);
    // The kit packs its corner as zero-based row in the high byte and zero-based column in the low
    // byte: 80 by 25 gives 24 << 8 | 79, or 184Fh.
    EXPECT_EQ(KitWinMax, (c.rows - 1) << 8 | (c.cols - 1));  // the kit follows the new size
  }
}

TEST(SetVideo, ExplicitModesChooseTheSegment) {
  FakePc pc({.adapter = FakeAdapter::Vga});
  StartUp();
  // The adapter stays a VGA for both calls, so the segment can change only through the mode
  // argument.
  SetVideo(0);
  EXPECT_EQ(VideoSegment, 0xB000);
  SetVideo(3);
  EXPECT_EQ(VideoSegment, 0xB800);
}

TEST(InitWindows, FrameSetFollowsTheCodePage) {
  struct Case {
    int code_page;
    uint16_t expected_code_page;
    uint8_t style3_corner, style7_left_mark;
  };
  const Case cases[] = {
      {437, 437, 0xD5, 0xC6}, {865, 865, 0xD5, 0xC6}, {860, 860, 0xD5, 0xC6},
      {863, 863, 0xD5, 0xC6}, {850, 850, 0xDA, 0xCC},  // reduced set
      {-1, 0, 0xD5, 0xC6},                             // DOS does not tell: full set
  };
  for (const Case& c : cases) {
    FakePc pc({.code_page = c.code_page});
    // No SetVideo follows: StartUp alone has to fetch the code page and choose the frame set.
    StartUp();
    SCOPED_TRACE(c.code_page);
    EXPECT_EQ(CodePage, c.expected_code_page);
    EXPECT_EQ(FrameChar(3, 1), c.style3_corner);
    EXPECT_EQ(FrameChar(7, 7), c.style7_left_mark);
  }
}

// Starts the library afresh on a VGA for each test and covers the screen with dots in attribute
// 07h, so a cell that should stay untouched can be recognised by character and by attribute.
class Screen : public ::testing::Test {
 protected:
  void SetUp() override {
    StartUp();
    SetVideo(-1);
    pc.Fill('.', 0x07);
  }
  // As a member it is constructed before SetUp runs, so StartUp already finds this machine.
  FakePc pc{FakePcOptions{.adapter = FakeAdapter::Vga}};
};

TEST_F(Screen, WriteCodedAtSetsAttributesFromCodes) {
  struct Case {
    const char* text;
    const char* shown;
    const char* attrs;
    uint8_t final_attr;
  };
  // Each expected text ends with one background dot, and its attributes with 07, to show that
  // writing stopped there. Codes are decimal and take up no cell: ^14 gives 0Eh, and ^1234 is read
  // as 123 (7Bh) followed by the character 4.
  const Case cases[] = {
      {"^14Ready^7 now", "Ready now.",
       "0E0E0E0E0E07070707"
       "07",
       7},
      {"^1234", "4.", "7B07", 123},           // three digits at most
      {"a^b^", "a^b^.", "1F1F1F1F07", 0x1F},  // no digit: plain characters
      {"^2^^3x", "^x.", "020307", 3},         // codes may follow each other
  };
  for (const Case& c : cases) {
    pc.Fill('.', 0x07);
    // A start value that no code in the table sets shows which characters were written before any
    // code took effect.
    CurAttr = 0x1F;
    WriteCodedAt(3, 2, c.text);
    SCOPED_TRACE(c.text);
    std::string shown = c.shown;
    EXPECT_EQ(pc.RowText(2, 3, 2 + static_cast<int>(shown.size())), shown);
    EXPECT_EQ(pc.RowAttrs(2, 3, 2 + static_cast<int>(shown.size())), c.attrs);
    EXPECT_EQ(CurAttr, c.final_attr);
  }
}

TEST_F(Screen, BoxesWithReversedCorners) {
  FillBoxAttr(10, 2, 5, 3, 0x4E, '#');  // right < left: only column 5
  // Columns 4 to 11 take in both given edges, 5 and 10, so a fill that swapped them or started at
  // 10 would show up here.
  EXPECT_EQ(pc.RowText(2, 4, 11), ".#......");
  EXPECT_EQ(pc.RowText(3, 4, 11), ".#......");
  EXPECT_EQ(pc.RowAttrs(3, 5, 5), "4E");
  EXPECT_EQ(CurAttr, 0x4E);
  // Unlike the fill above, which still covers the right-hand column, the attribute-only box does
  // nothing when right is less than left.
  SetAttrBox(10, 5, 5, 6, 0x70);  // changes nothing
  EXPECT_EQ(pc.RowAttrs(5, 4, 11), "0707070707070707");
}

TEST_F(Screen, WriteAtCutsAtTheScreenEdgeOnly) {
  CurAttr = 0x1E;
  // Columns 75 to 80 hold six of the ten letters, so A to F appear and the rest is dropped.
  WriteAt(75, 1, "ABCDEFGHIJ");
  EXPECT_EQ(pc.RowText(1, 73, 80), "..ABCDEF");
  EXPECT_EQ(pc.RowText(2, 1, 3), "...");  // nothing spilled into the next row
  // The four cells run on through screen memory: columns 79 and 80 of row 3, then columns 1 and 2
  // of row 4.
  FillRow(79, 3, '=', 4);                 // rows are not clipped
  EXPECT_EQ(pc.RowText(3, 78, 80), ".==");
  EXPECT_EQ(pc.RowText(4, 1, 3), "==.");
}

TEST_F(Screen, WindowCoordinatesAddTheOrigin) {
  InWindow = true;
  WindowOriginX = 10;
  WindowOriginY = 4;
  // The origin 10,4 plus the local position 1,1 is 11,5, the first cell of this text window. Its
  // byte offset is (4 * 80 + 10) * 2 = 660.
  KitSetWindow(11, 5, 20, 8);
  EXPECT_EQ(CellOffset(1, 1), ((5 - 1) * 80 + 11 - 1) * 2);
  // Columns 11 to 20 leave room for ten characters, exactly "inside the"; the dots at columns 10
  // and 21 show that neither side was touched.
  WriteAtAttr(1, 1, 0x2F, "inside the window");  // cut at the text window's right column
  EXPECT_EQ(pc.RowText(5, 10, 21), ".inside the.");
  EXPECT_EQ(ReadCharAt(2, 1), 'n');
  EXPECT_EQ(ReadAttrAt(2, 1), 0x2F);
  SetCursorPos(1, 1);  // absolute: no origin
  EXPECT_EQ(pc.cursor_col, 0);
  EXPECT_EQ(pc.cursor_row, 0);
}

TEST_F(Screen, ScreenOutputOffWritesNothing) {
  ScreenOutput = false;
  WriteAt(1, 1, "x");
  FillRow(1, 1, 'x', 5);
  WriteCharAt(1, 1, 'x');
  SetAttrAt(1, 1, 0x70);
  DrawFrame(1, 1, 5, 5, 0x70, 1, true);
  FillBoxAttr(1, 1, 4, 4, 0x5A, 'x');
  // The switch suppresses only the cells: FillBoxAttr still leaves its attribute in CurAttr.
  EXPECT_EQ(CurAttr, 0x5A);
  EXPECT_EQ(pc.RowText(1, 1, 6), "......");
  EXPECT_EQ(pc.RowAttrs(1, 1, 2), "0707");
  EXPECT_EQ(ReadCharAt(1, 1), '.');  // reads do not look at the switch
}

// The same drawing through the BIOS services gives the same cells.
TEST_F(Screen, BiosPathMatchesDirectPath) {
  // CurAttr is set first because the code ^78 leaves it at 4Eh; without the reset the second run
  // would begin with another attribute than the first.
  auto draw = [] {
    CurAttr = 0x17;
    DrawFrame(2, 2, 12, 5, 0x1F, 2, true);
    WriteAt(4, 3, "text");
    WriteCodedAt(4, 4, "^78ab");
    FillRow(30, 7, 'x', 3);
    SetAttrAt(30, 7, 0x4F);
    WriteCharAt(31, 7, 'y');
  };
  draw();
  auto direct = pc.Snapshot();
  // Wiping the first drawing makes a cell that the BIOS run misses differ, instead of keeping the
  // right content from before.
  pc.Fill('.', 0x07);
  DirectScreen = false;
  draw();
  DirectScreen = true;
  // Equal pictures alone would also result if both runs wrote directly, so the count proves that
  // the BIOS services were used.
  EXPECT_GT(pc.bios_writes, 0);
  EXPECT_EQ(pc.Snapshot(), direct);
  EXPECT_EQ(pc.RowAttrs(7, 30, 31), "4F4E");  // BIOS WriteCharAt writes with CurAttr
}

TEST_F(Screen, FramesOfEveryStyle) {
  struct Case {
    uint8_t style;
    const char* top;
    const char* middle;
    const char* bottom;
  };
  // Style 3 joins the horizontal line of style 2 with the vertical line of style 1, and style 4
  // does the reverse. Styles 6 and 7 have neither corners nor sides, and style 0 draws blanks
  // only.
  const Case cases[] = {
      {0, "     ", "     ", "     "},
      {1, "\xDA\xC4\xC4\xC4\xBF", "\xB3   \xB3", "\xC0\xC4\xC4\xC4\xD9"},
      {2, "\xC9\xCD\xCD\xCD\xBB", "\xBA   \xBA", "\xC8\xCD\xCD\xCD\xBC"},
      {3, "\xD5\xCD\xCD\xCD\xB8", "\xB3   \xB3", "\xD4\xCD\xCD\xCD\xBE"},
      {4, "\xD6\xC4\xC4\xC4\xB7", "\xBA   \xBA", "\xD3\xC4\xC4\xC4\xBD"},
      {5, "*---*", "|   |", "*---*"},
      {6, "\xC4\xC4\xC4\xC4\xC4", "     ", "\xC4\xC4\xC4\xC4\xC4"},
      {7, "\xCD\xCD\xCD\xCD\xCD", "     ", "\xCD\xCD\xCD\xCD\xCD"},
  };
  for (const Case& c : cases) {
    pc.Fill('.', 0x07);
    DrawFrame(3, 2, 7, 4, 0x1E, c.style, true);
    SCOPED_TRACE(c.style);
    EXPECT_EQ(pc.RowText(2, 3, 7), c.top);
    EXPECT_EQ(pc.RowText(3, 3, 7), c.middle);
    EXPECT_EQ(pc.RowText(4, 3, 7), c.bottom);
    // With clearing on, the three interior cells take the frame attribute as well as the two
    // sides.
    EXPECT_EQ(pc.RowAttrs(3, 3, 7), "1E1E1E1E1E");
  }
  pc.Fill('.', 0x07);
  DrawFrame(3, 2, 7, 4, 0x1E, 1, false);  // without clearing the interior stays
  EXPECT_EQ(pc.RowText(3, 3, 7), "\xB3...\xB3");
  EXPECT_EQ(pc.RowAttrs(3, 3, 7), "1E0707071E");
}

TEST_F(Screen, FrameLinesStopAt132Characters) {
  // The screen is widened to 200 columns so that a 180-column frame fits and only the line length
  // limit can cut it.
  ColsOverride = 200;
  SetVideo(-1);
  DrawFrame(1, 1, 180, 3, 0x07, 1, true);
  EXPECT_EQ(ReadCharAt(132, 1), 0xC4);  // the corner fell beyond the 132nd character
  EXPECT_NE(ReadCharAt(180, 1), 0xBF);
}

TEST_F(Screen, CursorShapeAndClear) {
  SetCursorShape(3, 9);
  uint8_t start = 0, end = 0;
  GetCursorShape(start, end);
  EXPECT_EQ(start, 3);  // high bits the BIOS left set are masked
  EXPECT_EQ(end, 9);
  HideCursor();
  EXPECT_EQ(pc.cursor_start, 14);
  EXPECT_EQ(pc.cursor_end, 0);

  // The small window shows that ClearScreen ignores it for the cells, reaching row 25 and column
  // 80, yet uses it for the cursor.
  KitSetWindow(5, 5, 20, 10);
  CurAttr = 0x30;
  ClearScreen();
  EXPECT_EQ(pc.RowText(25, 1, 80), std::string(80, ' '));
  EXPECT_EQ(pc.RowAttrs(1, 80, 80), "30");
  EXPECT_EQ(pc.cursor_col, 4);  // 1,1 of the kit's window
  EXPECT_EQ(pc.cursor_row, 4);
}

TEST(WaitRetrace, CgaWritesWaitForTheStatusPort) {
  FakePc pc({.adapter = FakeAdapter::Cga});
  StartUp();
  SetVideo(-1);
  WriteAt(1, 1, "snow");
  EXPECT_GT(pc.retrace_reads, 0);
  EXPECT_EQ(pc.RowText(1, 1, 4), "snow");
}

TEST(WaitRetrace, PortThatNeverClearsDoesNotHang) {
  FakePc pc({.adapter = FakeAdapter::Cga});
  // FFh keeps every status bit set, so a wait for a bit to drop would never end by itself; the
  // write has to give up waiting and still store its characters.
  pc.machine().SetPort(0x3DA, nullptr, nullptr);  // unclaimed: reads FFh
  StartUp();
  SetVideo(-1);
  WriteAt(1, 1, "ok");
  EXPECT_EQ(pc.RowText(1, 1, 2), "ok");
}

}  // namespace
}  // namespace shared

namespace shared {
namespace {

// The same detection on the platform's own machine profiles and the host.
TEST(DetectAdapter, MachineProfilesOfThePlatform) {
  struct Case {
    const char* profile;
    Adapter adapter;
    uint16_t segment;
    uint8_t rows;
  };
  // Both EGA profiles are detected as the same adapter, but the monochrome one uses B000h and has
  // 25 rows instead of 43.
  const Case cases[] = {
      {"xt-mda", Adapter::Monochrome, 0xB000, 25}, {"xt-cga", Adapter::Cga, 0xB800, 25},
      {"at-ega", Adapter::Ega, 0xB800, 43},        {"at-ega-mono", Adapter::Ega, 0xB000, 25},
      {"ps2-mcga", Adapter::Mcga, 0xB800, 25},     {"486-vga-sb", Adapter::Vga, 0xB800, 50},
  };
  for (const Case& c : cases) {
    platform::SelectMachine(c.profile);
    StartUp();
    SetVideo(-1);
    SCOPED_TRACE(c.profile);
    EXPECT_EQ(AdapterType, static_cast<uint8_t>(c.adapter));
    EXPECT_EQ(VideoSegment, c.segment);
    EXPECT_EQ(ScreenRows, c.rows);
    EXPECT_EQ(ScreenCols, 80);
  }
  platform::SelectMachine("host");
  StartUp();
  SetVideo(-1);
  EXPECT_EQ(AdapterType, static_cast<uint8_t>(Adapter::Vga));
  EXPECT_EQ(CodePage, 437);
}

}  // namespace
}  // namespace shared

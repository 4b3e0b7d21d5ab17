/*
 * Fills profile and figure structures by hand, draws the information screen from them and reads
 * characters and attributes back out of the simulated machine's video memory to check layout,
 * highlighting and value texts. The fixture starts a fixed machine and owns both structures; a
 * test changes fields, draws, compares, and closes the window before it draws again. Screen width,
 * video state and decimal separator are globals, so what a test changes has to be put back for the
 * next one. The last two tests draw nothing: they check the speed index text with its arithmetic,
 * and the choice of the colour scheme.
 */
#include "sysinfo/info_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/machine/machine.h"
#include "shared/format.h"
#include "shared/screen_cells.h"
#include "shared/startup.h"
#include "shared/window_stack.h"
#include "sysinfo/colour_scheme.h"
#include "sysinfo/tests/screen_reader.h"

namespace sysinfo {
namespace {

using testing::AttrAt;
using testing::CharAt;
using testing::RowHasAttr;
using testing::TextAt;

constexpr uint8_t N = kNormalColours.info_normal, H = kNormalColours.info_highlight;

class InfoScreen : public ::testing::Test {
 protected:
  // The machine has to be selected before StartUp and SetVideo work on it. The separator comes
  // last, so the texts expected with a full stop do not depend on what the earlier calls leave in
  // it.
  void SetUp() override {
    platform::SelectMachine("ps2-mcga");
    shared::StartUp();
    shared::SetVideo(-1);
    shared::DecimalSeparator = ".";
  }
  // Tests may end with their last window still open; the loop closes whatever is left, so that the
  // next test starts with an empty window stack. The separator outlives the fixture and is
  // therefore put back to the comma.
  void TearDown() override {
    while (shared::WindowCount > 0) shared::CloseWindow();
    shared::DecimalSeparator = ",";
  }
  // Each call opens a new window showing the fields as they are at that moment; changing a field
  // afterwards does not alter a window already drawn.
  void Draw() { DrawInfoScreen(profile, figures, kNormalColours); }
  SystemProfile profile;
  DrawTimeFigures figures;
};

TEST_F(InfoScreen, FrameColumnsAndFixedTexts) {
  Draw();
  EXPECT_EQ(TextAt(0, 0, 14), "\xDA\xB4 VANTOREL \xC3\xC4");
  EXPECT_EQ(AttrAt(1, 0), H);
  // Columns 2 to 11 hold the product name with the blank on either side of it, in normal colour
  // between highlighted frame parts.
  EXPECT_TRUE(RowHasAttr(2, 11, 0, N));
  EXPECT_EQ(AttrAt(12, 0), H);
  // The 23 characters starting in column 57 end in column 79, so the last one, BFh, is the top
  // right corner.
  EXPECT_EQ(TextAt(57, 0, 23), "\xB4 System information \xC3\xBF");
  EXPECT_TRUE(RowHasAttr(58, 77, 0, N));
  // The three dividers between the four blocks: a tee in the top and bottom frame lines and a
  // vertical bar in the 23 rows between.
  for (int col : {21, 36, 48}) {
    SCOPED_TRACE(col);
    EXPECT_EQ(CharAt(col, 0), 0xC2);
    EXPECT_EQ(CharAt(col, 24), 0xC1);
    for (int row = 1; row <= 23; ++row) EXPECT_EQ(CharAt(col, row), 0xB3);
    EXPECT_EQ(AttrAt(col, 12), H);
  }
  struct Text {
    int x, y;
    std::string text;
  };
  // With default structures the value fields show their "nothing found" texts. Trailing blanks are
  // part of the comparison. The CPU speed text runs as far as the B3h of the right frame, which
  // proves that its value field is blank.
  const Text texts[] = {
      {2, 2, "Video adapter"},       {2, 4, "Hercules (720x348)"}, {2, 5, "CGA      (640x200)"},
      {2, 8, "VGA      (640x480)"},  {2, 9, "VESA    "},           {23, 2, "Multitasker"},
      {23, 4, "OS/2"},               {23, 10, "Virtual"},          {24, 20, "Screen CPS"},
      {38, 2, "Processor"},          {38, 4, "8088"},              {38, 14, "Pentium"},
      {38, 15, "Cache"},             {2, 11, "Sound (Test)"},      {2, 13, "Adlib"},
      {2, 14, "Soundblaster"},       {2, 17, "DiskCache"},
      {50, 1, "V-INFO version   1.50"},
      {50, 2, "Online time      "},
      {50, 6, "FILES=           0 "},
      {50, 7, "CPU speed                    \xB3"},
      {50, 9, "MSCDEX (CD-ROM)  No "},
      {50, 10, "Mouse            None "},
      {50, 11, "Biosdate         Unknown "},
      {50, 12, "IBM PS/2         No  "},
      {50, 15, "Stacker          No "},
      {50, 18, "Code page        0 "},
      {50, 20, "Screen segment   $B800 "},
      {50, 21, "4DOS             No "},
      {50, 22, "XMS Free         0kb "},
      {50, 23, "EMS Free         0kb "},
  };
  for (const Text& t : texts) {
    EXPECT_EQ(TextAt(t.x, t.y, static_cast<int>(t.text.size())), t.text) << t.x << "," << t.y;
  }
  // hot-key letters and the value column
  EXPECT_EQ(AttrAt(24, 20), H);
  EXPECT_EQ(AttrAt(25, 20), N);
  EXPECT_EQ(AttrAt(38, 15), H);
  // "Sound (Test)" starts in column 2, which puts the hot-key T in column 9 and the bracket before
  // it in column 8.
  EXPECT_EQ(AttrAt(9, 11), H);
  EXPECT_EQ(AttrAt(8, 11), N);
  // In the right block the labels take columns 50 to 66 and the values columns 67 to 78; the value
  // cells are highlighted even where they are blank.
  for (int row = 1; row <= 23; ++row) EXPECT_TRUE(RowHasAttr(67, 78, row, H)) << row;
  EXPECT_TRUE(RowHasAttr(50, 66, 12, N));
  // nothing found: no processor, multitasker, sound or cache highlighted
  for (int row = 4; row <= 14; ++row) EXPECT_TRUE(RowHasAttr(37, 47, row, N)) << row;
  for (int row = 4; row <= 10; ++row) EXPECT_TRUE(RowHasAttr(22, 35, row, N)) << row;
  EXPECT_TRUE(RowHasAttr(2, 18, 13, N));
  EXPECT_TRUE(RowHasAttr(2, 18, 14, N));
  EXPECT_TRUE(RowHasAttr(2, 10, 17, N));
}

TEST_F(InfoScreen, AdapterRowHighlighted) {
  for (uint8_t adapter = 0; adapter <= 4; ++adapter) {
    SCOPED_TRACE(int{adapter});
    profile.adapter_class = adapter;
    Draw();
    // Class 0 lights row 4 (Hercules) and class 4 lights row 8 (VGA). Row 9 belongs to VESA and
    // has to stay unlit in this loop, as vesa_present is still false.
    for (int row = 4; row <= 9; ++row) EXPECT_EQ(RowHasAttr(1, 20, row, H), row == adapter + 4) << row;
    shared::CloseWindow();
  }
  profile.vesa_present = true;
  profile.vesa_version = {1, 2};
  Draw();
  // The VESA minor number is shown without padding, {1, 2} as 1.2, where the other versions on
  // this screen use two digits. Its highlight leaves out column 1, unlike the adapter rows, which
  // are lit from 1 to 20.
  EXPECT_EQ(TextAt(2, 9, 12), "VESA     1.2");
  EXPECT_TRUE(RowHasAttr(2, 15, 9, H));
  EXPECT_EQ(AttrAt(1, 9), N);
}

TEST_F(InfoScreen, ProcessorRowAndClockRate) {
  figures.clock_rate = ClockRate{33, 5};
  shared::DecimalSeparator = ".";
  for (int16_t cls = 0; cls <= 10; ++cls) {
    SCOPED_TRACE(cls);
    profile.processor_class = cls;
    Draw();
    // Class 0 is row 4 (8088) and class 10 is row 14 (Pentium); comparing the two truth values
    // also checks that the other rows are not lit.
    for (int row = 4; row <= 14; ++row) EXPECT_EQ(RowHasAttr(37, 47, row, H), row == cls + 4) << row;
    // Hundredths are padded to two digits, so {33, 5} reads 33.05. Class 1 shows no rate although
    // the figure is set.
    EXPECT_EQ(TextAt(67, 7, 9), cls == 1 ? std::string(9, ' ') : "33.05 MHz");
    shared::CloseWindow();
  }
}

TEST_F(InfoScreen, MultitaskerRowAndVersion) {
  struct Case {
    uint8_t state;
    VersionPair version;
    std::string row_text;  // columns 23 to 35 of its row
    bool version_highlighted;
  };
  // The minor version is padded to two digits, {1, 5} giving 1.05. A version of 0.0 leaves the
  // field blank, and TaskView shows none even with 1.0 in the profile.
  const Case cases[] = {
      {1, {2, 11}, "OS/2         ", false},  // OS/2's version shows only as the operating system
      {2, {3, 10}, "Windows  3.10", true},
      {2, {0, 0}, "Windows      ", false},
      {3, {2, 60}, "DESQview 2.60", true},
      {4, {1, 0}, "TaskView     ", false},
      {5, {1, 5}, "TopView  1.05", true},
      {7, {0, 0}, "Virtual      ", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int{c.state});
    profile.multitasker_state = c.state;
    profile.multitasker_version = c.version;
    Draw();
    // States count from 1, so state 1 is row 4 and state 7 is row 10; state 0 means no multitasker
    // and lights no row.
    EXPECT_EQ(TextAt(23, c.state + 3, 13), c.row_text);
    for (int row = 4; row <= 10; ++row) EXPECT_EQ(RowHasAttr(22, 35, row, H), row == c.state + 3) << row;
    shared::CloseWindow();
  }
  profile.multitasker_state = 0;
  Draw();
  for (int row = 4; row <= 10; ++row) EXPECT_TRUE(RowHasAttr(22, 35, row, N)) << row;
}

TEST_F(InfoScreen, RightColumnValues) {
  // Present without a version is a case of its own: the row then reads "<2.00". The second drawing
  // below sets 2.23 and expects that number instead.
  profile.mscdex_present = true;
  profile.mouse_present = true;
  profile.bios_date = "04/15/93";
  profile.share_present = true;
  profile.stacker_version = {3, 10};
  profile.doublespace_present = true;
  profile.coprocessor_present = true;
  profile.code_page = 850;
  profile.ipx_present = true;
  profile.screen_segment = 0xB000;
  profile.four_dos_version = {5, 0};
  profile.xms_entry = {0xC800, 0x0010};
  profile.ems_present = true;
  figures.operating_system = "DOS  6.22";
  figures.file_table_entries = 45;
  figures.ibm_ps2 = true;
  figures.xms_free_kb = 15360;
  // 32768 is one more than a signed 16-bit number can hold, so the expected 32768kb also shows
  // that the figure does not turn negative on its way to the screen.
  figures.ems_free_kb = 2048 * 16;
  Draw();
  const std::string expected[] = {
      "Operating system DOS  6.22  ", "FILES=           45 ", "MSCDEX (CD-ROM)  <2.00 ",
      "Mouse            Installed ", "Biosdate         04/15/93 ", "IBM PS/2         Yes ",
      "SHARE.EXE        Yes ",     "SuperStor        No  ", "Stacker          3.10 ",
      "DoubleSpace      Yes ",     "Co-processor     Yes ", "Code page        850 ",
      "IPX              Yes ",     "Screen segment   $B000 ", "4DOS             5.00 ",
      "XMS Free         15360kb ", "EMS Free         32768kb ",
  };
  for (int i = 0; i < 17; ++i) {
    // Rows 7 and 8, CPU speed and speed index, are not in the list, hence the jump: entry 1 is row
    // 6, entry 2 is row 9 and entry 16 is row 23.
    EXPECT_EQ(TextAt(50, i + 5 + (i >= 2 ? 2 : 0), static_cast<int>(expected[i].size())), expected[i]);
  }
  shared::CloseWindow();
  profile.mscdex_version = {2, 23};
  Draw();
  EXPECT_EQ(TextAt(67, 9, 5), "2.23 ");
}

TEST_F(InfoScreen, FreeMemoryNeedsItsDriver) {
  // Both figures are nonzero, so the zeros expected below can come only from the missing drivers
  // in the profile.
  figures.xms_free_kb = 1024;
  figures.ems_free_kb = 64;
  Draw();  // no XMS entry, no EMS: the figures are not shown
  EXPECT_EQ(TextAt(67, 22, 6), "0kb   ");
  EXPECT_EQ(TextAt(67, 23, 6), "0kb   ");
}

TEST_F(InfoScreen, SoundBlock) {
  struct Case {
    bool fm;
    uint16_t port;
    bool adlib_lit, blaster_lit;
    std::string port_text;
  };
  const Case cases[] = {
      {true, 0, true, false, "    "},
      {true, 0x220, false, true, "$220"},  // both found: only the Sound Blaster line
      {false, 0x260, false, true, "$260"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.port);
    profile.fm_chip_present = c.fm;
    profile.sound_blaster_port = c.port;
    Draw();
    // False here means that at least one of the cells is not highlighted, not that all of them are
    // normal.
    EXPECT_EQ(RowHasAttr(2, 6, 13, H), c.adlib_lit);
    EXPECT_EQ(RowHasAttr(2, 18, 14, H), c.blaster_lit);
    EXPECT_EQ(TextAt(15, 14, 4), c.port_text);
    shared::CloseWindow();
  }
}

TEST_F(InfoScreen, DiskCacheBlock) {
  struct Case {
    const char* what;
    bool hyperdisk;
    VersionPair version;
    DiskCacheStatistics stats;
    std::vector<std::string> rows;  // columns 2 to 19 of rows 17 to 22
  };
  const std::string blank(18, ' ');
  // Numbers are right-aligned to column 19. 300 hits and 100 misses are 300 of 400 accesses, hence
  // 75 percent; with both at 0 there is nothing to divide by and the row stays blank.
  const Case cases[] = {
      {"HyperDisk is only named", true, {1, 0}, {10, 5, 7, 8}, {"HyperDisk         ", blank, blank, blank, blank, blank}},
      {"no cache", false, {0, 0}, {10, 5, 7, 8}, {"DiskCache         ", blank, blank, blank, blank, blank}},
      {"a cache with statistics",
       false,
       {1, 2},
       {300, 100, 2048, 1024},
       {"DiskCache     1.02", "Hits           300", "Misses         100", "% Hits          75",
        "Size          2048", "Windows       1024"}},
      {"hits and misses of 1 hide the counters",
       false,
       {1, 2},
       {1, 1, 512, 256},
       {"DiskCache     1.02", blank, blank, blank, "Size           512", "Windows        256"}},
      {"no hits and misses: no percentage",
       false,
       {1, 2},
       {0, 0, 0, 0},
       {"DiskCache     1.02", "Hits             0", "Misses           0", blank, "Size             0",
        "Windows          0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    profile.hyperdisk_present = c.hyperdisk;
    profile.disk_cache_version = c.version;
    figures.disk_cache = c.stats;
    Draw();
    for (int i = 0; i < 6; ++i) EXPECT_EQ(TextAt(2, 17 + i, 18), c.rows[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(RowHasAttr(2, 10, 17, H), c.hyperdisk || c.version.Found());
    shared::CloseWindow();
  }
}

TEST_F(InfoScreen, CentredOnAWiderScreen) {
  shared::ColsOverride = 132;
  // SetUp has already set the video mode at the normal width, so it is set again for the override
  // to take effect before drawing.
  shared::SetVideo(-1);
  Draw();
  // This gives 66 - 39 - 1 = 26; for 80 columns the same formula gives 0, the corner position the
  // other tests read from.
  const int left = 132 / 2 - 39 - 1;  // zero-based column of the left frame
  EXPECT_EQ(CharAt(left, 0), 0xDA);
  EXPECT_EQ(CharAt(left + 79, 0), 0xBF);
  EXPECT_EQ(TextAt(left + 50, 1, 21), "V-INFO version   1.50");
  shared::CloseWindow();
  // TearDown does not touch the override, so it is cleared here, after the window drawn at 132
  // columns has been closed.
  shared::ColsOverride = 0;
}

TEST(InfoTexts, SpeedIndexFieldDoesNotWrapAndStaysInsideTheFrame) {
  shared::DecimalSeparator = ",";
  struct Case {
    uint32_t tenths;
    std::string text;
  };
  // The value column is 12 cells wide. Texts are followed by two blanks, but 400000000,0 already
  // takes 11 cells and gets only one.
  const Case cases[] = {
      {0, "0,0  "},
      {1234, "123,4  "},
      {655359, "65535,9  "},
      {700000, "70000,0  "},  // past 16 bits
      {123456789, "12345678,9  "},
      {4000000000u, "400000000,0 "},  // kept inside the value columns
  };
  for (const Case& c : cases) EXPECT_EQ(SpeedIndexField(c.tenths), c.text) << c.tenths;
  // a loop count of a modern processor: 40 million passes in the second
  EXPECT_EQ(SpeedIndexOfCount(10, 40000000), 12500000u);
}

TEST(ColourScheme, MonochromeByAdapterOrSwitch) {
  struct Case {
    uint16_t segment;
    const char* word;
    bool mono;
  };
  const Case cases[] = {
      {0xB800, "", false}, {0xB800, "/M", true}, {0xB800, "/m", true},
      {0xB800, "/MONO", false}, {0xB800, "M", false}, {0xB000, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    const ColourScheme& scheme = ChooseColourScheme(c.segment, IsMonoSwitch(c.word));
    // Addresses are compared, so ChooseColourScheme has to return one of the two constants itself
    // and not an equal copy. Either the B000h segment or the switch is enough for monochrome.
    EXPECT_EQ(&scheme == &kMonoColours, c.mono);
  }
  EXPECT_EQ(kMonoColours.info_normal, 0x70);
  EXPECT_EQ(kNormalColours.choice_bar, 0x71);
}

}  // namespace
}  // namespace sysinfo

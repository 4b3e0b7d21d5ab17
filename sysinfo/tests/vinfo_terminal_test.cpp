// v-info on a real terminal: the report on the alternate screen, its live
// clock and hot keys, and the advertisement left on the normal screen; and
// without a terminal, its report printed once as text.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/harness/terminal_run.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_tree.h"
#include "tests/support/wav_samples.h"

namespace {

using harness::OnMachine;
using harness::ProgramPath;
using harness::TerminalOptions;
using harness::TerminalRun;
namespace keys = harness::keys;

// The cells of a row (1-based screen columns), one UTF-8 glyph each.
std::vector<std::string> Cells(const TerminalRun& run, int row) {
  std::vector<std::string> cells;
  const std::string text = run.Row(row);
  // The lead byte gives the length of the glyph: a frame character starts with E2h and takes three
  // bytes, a plain letter takes one. Each glyph counts as one screen cell, so index col - 1 is
  // screen column col.
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length = 1;
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead >= 0xF0) length = 4;
    else if (lead >= 0xE0) length = 3;
    else if (lead >= 0xC0) length = 2;
    cells.push_back(text.substr(i, length));
    i += length;
  }
  return cells;
}
int CellCount(const std::string& utf8) {
  int count = 0;
  // Continuation bytes have the form 10xxxxxx and are not counted, so a three-byte frame character
  // adds 1.
  for (char c : utf8) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}
// Text of screen columns col .. col + length - 1 of a row.
std::string TextAt(const TerminalRun& run, int col, int row, int length) {
  const std::vector<std::string> cells = Cells(run, row);
  std::string text;
  // Columns beyond the end of the row are left out, so the result may be shorter than length and
  // then fails a comparison with a full text.
  for (int c = col; c < col + length && c <= static_cast<int>(cells.size()); ++c) text += cells[static_cast<std::size_t>(c - 1)];
  return text;
}
bool RowHasAttr(const TerminalRun& run, int from_col, int to_col, int row, uint8_t attribute) {
  for (int col = from_col; col <= to_col; ++col) {
    if (run.Attribute(col, row) != attribute) return false;
  }
  return true;
}

// Keeps reading the program's output for a while (waiting for text that never comes).
void Pump(TerminalRun& run, int ms) { run.WaitForText("\x01", ms); }

constexpr uint8_t kNormal = 0x30, kHighlight = 0x3B;

TEST(VInfo, ReportLayoutOnTheAlternateScreen) {
  TerminalRun run(ProgramPath("v-info"), {}, OnMachine("ps2-mcga"));
  // EMS Free is the label in the lowest row inside the frame. The tests that use the report
  // interactively wait for it before they read cells or send keys.
  ASSERT_TRUE(run.WaitForText("EMS Free"));
  EXPECT_TRUE(run.AlternateScreen());
  EXPECT_FALSE(run.CursorVisible());
  EXPECT_EQ(TextAt(run, 1, 1, 14), "┌┤ VANTOREL ├─");
  EXPECT_EQ(TextAt(run, 58, 1, 23), "┤ System information ├┐");
  EXPECT_EQ(TextAt(run, 1, 25, 80),
            "└" + [] {
              std::string s;
              // Screen columns count from 1 here, so the dividers in 22, 37 and 49 are the window
              // columns 21, 36 and 48.
              for (int col = 2; col <= 79; ++col) s += col == 22 || col == 37 || col == 49 ? "┴" : "─";
              return s;
            }() + "┘");
  struct Text {
    int col, row;  // screen cells
    std::string text;
  };
  const Text texts[] = {
      {3, 3, "Video adapter"},      {3, 5, "Hercules (720x348)"}, {3, 6, "CGA      (640x200)"},
      {3, 7, "EGA      (640x350)"}, {3, 8, "MCGA     (640x480)"}, {3, 9, "VGA      (640x480)"},
      {3, 10, "VESA"},              {24, 3, "Multitasker"},       {24, 5, "OS/2"},
      {24, 6, "Windows"},           {24, 7, "DESQview"},          {24, 8, "TaskView"},
      {24, 9, "TopView"},           {24, 10, "DoubleDos"},        {24, 11, "Virtual"},
      {25, 21, "Screen CPS"},       {39, 3, "Processor"},         {39, 5, "8088"},
      {39, 10, "80186"},            {39, 13, "80486sx"},          {39, 15, "Pentium"},
      {39, 16, "Cache"},            {3, 12, "Sound (Test)"},      {3, 14, "Adlib"},
      {3, 15, "Soundblaster"},      {22, 2, "│"},                 {37, 12, "│"},
      {49, 24, "│"},                {51, 2, "V-INFO version   1.50"},
      {51, 3, "Online time      Offline"},
      {51, 4, "Date"},              {51, 5, "Time"},              {51, 6, "Operating system"},
      {51, 7, "FILES=           "}, {51, 8, "CPU speed "},        {51, 9, "Speed index"},
      {51, 10, "MSCDEX (CD-ROM)"},  {51, 11, "Mouse"},            {51, 12, "Biosdate         "},
      {51, 13, "IBM PS/2         "}, {51, 14, "SHARE.EXE        "}, {51, 15, "SuperStor        "},
      {51, 16, "Stacker          "}, {51, 17, "DoubleSpace      "}, {51, 18, "Co-processor     "},
      {51, 19, "Code page        "}, {51, 20, "IPX              "}, {51, 21, "Screen segment   $B800"},
      {51, 22, "4DOS             "}, {51, 23, "XMS Free         "}, {51, 24, "EMS Free         "},
  };
  for (const Text& t : texts) {
    // The length is counted in cells; size() would ask for three columns for a single vertical
    // bar.
    EXPECT_EQ(TextAt(run, t.col, t.row, CellCount(t.text)), t.text) << t.col << "," << t.row;
  }
  // colours: normal text, highlighted frame, value column and hot-key letters
  EXPECT_EQ(run.Attribute(3, 3), kNormal);
  EXPECT_EQ(run.Attribute(1, 12), kHighlight);
  EXPECT_EQ(run.Attribute(22, 12), kHighlight);
  EXPECT_TRUE(RowHasAttr(run, 3, 12, 1, kNormal));  // the product name in the frame
  // Columns 68 to 79 are the value column up to the right frame, highlighted in all rows between
  // the frame lines.
  for (int row = 2; row <= 24; ++row) EXPECT_TRUE(RowHasAttr(run, 68, 79, row, kHighlight)) << row;
  EXPECT_EQ(run.Attribute(25, 21), kHighlight);  // S
  EXPECT_EQ(run.Attribute(26, 21), kNormal);
  EXPECT_EQ(run.Attribute(39, 16), kHighlight);  // C
  EXPECT_EQ(run.Attribute(10, 12), kHighlight);  // T
  EXPECT_TRUE(RowHasAttr(run, 2, 21, 8, kHighlight));  // the simulated PS/2's MCGA
  EXPECT_TRUE(RowHasAttr(run, 2, 21, 9, kNormal));
  run.Send(keys::kEsc);
  EXPECT_EQ(run.WaitForExit(), 0);
}

TEST(VInfo, ClockTicks) {
  TerminalRun run(ProgramPath("v-info"), {}, OnMachine("xt-cga"));
  ASSERT_TRUE(run.WaitForText("EMS Free"));
  // Two digits three times with any non-digit between them, as the separator depends on the
  // country, and a blank after them: nine cells in all.
  const std::regex time_form("\\d\\d[^\\d]\\d\\d[^\\d]\\d\\d ");
  const std::regex date_form("\\d{1,2}[^\\d][A-Z][a-z][a-z][^\\d]\\d{4} *");  // the country's separator
  std::string first;
  // The clock may not have been drawn yet when the last label appears, so the field is polled for
  // about two seconds, 100 times 20 ms.
  for (int tries = 0; tries < 100 && first.empty(); ++tries) {
    if (std::regex_match(TextAt(run, 68, 5, 9), time_form)) first = TextAt(run, 68, 5, 9);
    if (first.empty()) Pump(run, 20);
  }
  ASSERT_FALSE(first.empty()) << TextAt(run, 68, 5, 12);
  EXPECT_TRUE(std::regex_match(TextAt(run, 68, 4, 12), date_form)) << TextAt(run, 68, 4, 12);
  EXPECT_NE(TextAt(run, 68, 4, 1), " ");  // a one-digit day has no leading blank
  std::string later = first;
  // The time shown changes once a second, so about three seconds of polling are enough to see a
  // new value even on a slow start.
  for (int tries = 0; tries < 150 && later == first; ++tries) {
    Pump(run, 20);
    later = TextAt(run, 68, 5, 9);
  }
  EXPECT_NE(later, first);
  EXPECT_TRUE(std::regex_match(later, time_form)) << later;
  run.Send(keys::kEsc);
  EXPECT_EQ(run.WaitForExit(), 0);
}

TEST(VInfo, CacheKeyBelowThe486ShowsTheMessageBox) {
  for (const char* key : {"c", "C"}) {
    SCOPED_TRACE(key);
    TerminalRun run(ProgramPath("v-info"), {}, OnMachine("xt-cga"));
    ASSERT_TRUE(run.WaitForText("EMS Free"));
    // Row 11 will be covered by the message box. Its text is kept, so that its return shows both
    // that the box has closed and that what was below it is restored.
    const std::string row11 = TextAt(run, 1, 11, 50);
    run.Send(key);
    ASSERT_TRUE(run.WaitForText("There is no internal cache on this CPU"));
    // 38 characters, centred: frame columns 18 to 61, rows 9 to 13, text at (21, 11)
    EXPECT_EQ(TextAt(run, 18, 9, 2), "╔═");
    EXPECT_EQ(TextAt(run, 60, 13, 2), "═╝");
    EXPECT_EQ(TextAt(run, 21, 11, 38), "There is no internal cache on this CPU");
    // The frame and the text of the box have different colours, so one cell of each is compared.
    EXPECT_EQ(run.Attribute(18, 9), 0x19);
    EXPECT_EQ(run.Attribute(21, 11), 0x1E);
    run.Send("x");  // closes the box and is not seen by the report
    // Gives the program up to about two seconds to redraw; the comparison after the loop is what
    // fails the test if it does not.
    for (int tries = 0; tries < 200 && TextAt(run, 1, 11, 50) != row11; ++tries) Pump(run, 10);
    EXPECT_EQ(TextAt(run, 1, 11, 50), row11);
    Pump(run, 200);  // the box discards what is typed while it closes
    run.Send(keys::kEsc);
    EXPECT_EQ(run.WaitForExit(), 0) << run.Text();
  }
}

TEST(VInfo, CacheKeyOnA486WithoutMultitaskerOffersTheChoice) {
  // A terminal of 50 rows shows that the box is centred on the real height and not on the 25 rows
  // of the report.
  TerminalRun run(ProgramPath("v-info"), {}, TerminalOptions{80, 50, {{"VANTOREL_MACHINE", "486-vga-sb"}}});
  ASSERT_TRUE(run.WaitForText("EMS Free"));
  const std::string before = run.Text();
  run.Send("c");
  ASSERT_TRUE(run.WaitForText("Change internal 486 8kb cache"));
  // centred on the 50-row screen: the box's top line is row 23, the items below it
  EXPECT_EQ(TextAt(run, 23, 23, 35), "┌┤ Change internal 486 8kb cache ├┐");
  EXPECT_EQ(TextAt(run, 25, 24, 4), "On  ");
  EXPECT_EQ(TextAt(run, 25, 25, 4), "Off ");
  EXPECT_EQ(TextAt(run, 25, 26, 4), "Exit");
  EXPECT_EQ(run.Attribute(25, 26), 0x71);  // the bar starts on Exit
  EXPECT_EQ(run.Attribute(25, 24), 0x07);
  // One step up from Exit, the last item, puts the bar on Off in row 25.
  run.Send(keys::kUp);
  for (int tries = 0; tries < 200 && run.Attribute(25, 25) != 0x71; ++tries) Pump(run, 10);
  EXPECT_EQ(run.Attribute(25, 25), 0x71);
  // The first Esc closes only the choice. The test waits until its title has gone and pauses
  // before sending the second one, which ends the program; sent too early it could be taken by the
  // closing box.
  run.Send(keys::kEsc);
  for (int tries = 0; tries < 200 && run.Text().find("Change internal") != std::string::npos; ++tries) Pump(run, 10);
  EXPECT_EQ(run.Text().find("Change internal"), std::string::npos);
  Pump(run, 200);
  run.Send(keys::kEsc);
  EXPECT_EQ(run.WaitForExit(), 0);
}

// The 50-row screen on a terminal of 25 rows: the report fits, and the
// choice box centred on the screen (rows 22 to 28, its shadow 29) is
// brought into view whole, with its bar, while it is open.
TEST(VInfo, AChoiceBoxBelowTheTerminalsRowsIsBroughtIntoView) {
  TerminalRun run(ProgramPath("v-info"), {}, OnMachine("486-vga-sb", 80, 25));
  ASSERT_TRUE(run.WaitForText("EMS Free"));
  EXPECT_EQ(TextAt(run, 1, 1, 14), "┌┤ VANTOREL ├─");
  run.Send("c");
  ASSERT_TRUE(run.WaitUntil([&] { return run.Text().find("Exit") != std::string::npos; })) << run.Text();
  // Screen rows 5 to 29 on the terminal, down to the backdrop's shadow: the
  // box's rows 23 to 27 at 19 to 23.
  EXPECT_EQ(TextAt(run, 23, 19, 35), "┌┤ Change internal 486 8kb cache ├┐") << run.Text();
  EXPECT_EQ(TextAt(run, 25, 22, 4), "Exit");
  EXPECT_EQ(run.Attribute(25, 22), 0x71);  // the bar on Exit
  EXPECT_EQ(TextAt(run, 23, 23, 2), "└─");
  run.Send(keys::kUp);
  for (int tries = 0; tries < 200 && run.Attribute(25, 21) != 0x71; ++tries) Pump(run, 10);
  EXPECT_EQ(run.Attribute(25, 21), 0x71);  // the bar on Off
  run.Send(keys::kEsc);
  // Closed: the view is back at the screen's top.
  for (int tries = 0; tries < 200 && TextAt(run, 1, 1, 14) != "┌┤ VANTOREL ├─"; ++tries) Pump(run, 10);
  EXPECT_EQ(TextAt(run, 1, 1, 14), "┌┤ VANTOREL ├─");
  EXPECT_EQ(run.Text().find("Change internal"), std::string::npos);
  Pump(run, 200);
  run.Send(keys::kEsc);
  EXPECT_EQ(run.WaitForExit(), 0);
}

TEST(VInfo, SoundTestKeyOpensItsWindowOverTheReport) {
  for (const char* key : {"t", "T"}) {
    SCOPED_TRACE(key);
    TerminalRun run(ProgramPath("v-info"), {}, OnMachine("xt-cga"));
    ASSERT_TRUE(run.WaitForText("EMS Free"));
    // The sound test's window covers part of row 6, so the return of its text is the sign that the
    // window has closed.
    const std::string row6 = TextAt(run, 1, 6, 48);
    run.Send(key);
    ASSERT_TRUE(run.WaitForText("Cursor up/down to change"));
    EXPECT_NE(run.Text().find("Sound test"), std::string::npos);
    run.Send(keys::kEsc);  // ends the test, not the report
    for (int tries = 0; tries < 200 && TextAt(run, 1, 6, 48) != row6; ++tries) Pump(run, 10);
    EXPECT_EQ(TextAt(run, 1, 6, 48), row6);
    // Still on the alternate screen: the Esc that ended the sound test was not passed on to the
    // report.
    EXPECT_TRUE(run.AlternateScreen());
    Pump(run, 200);
    run.Send(keys::kEsc);
    EXPECT_EQ(run.WaitForExit(), 0);
  }
}

TEST(VInfo, OtherKeysDoNotEndTheReport) {
  TerminalRun run(ProgramPath("v-info"), {}, OnMachine("xt-cga"));
  ASSERT_TRUE(run.WaitForText("EMS Free"));
  // The plain literals are wrapped so that all elements of the list have the same type,
  // string_view.
  for (std::string_view key : {std::string_view("q"), keys::kEnter, keys::kUp, keys::kF1, std::string_view("x")}) {
    run.Send(key);
  }
  // An exit caused by one of the keys would take a moment to show, so output is read for a while
  // before the screen is checked.
  Pump(run, 300);
  EXPECT_TRUE(run.AlternateScreen());
  EXPECT_NE(run.Text().find("EMS Free"), std::string::npos);
  run.Send(keys::kEsc);
  EXPECT_EQ(run.WaitForExit(), 0);
}

TEST(VInfo, EscLeavesTheAdvertisementOnTheNormalScreen) {
  TerminalRun run(ProgramPath("v-info"), {}, OnMachine("xt-cga"));
  ASSERT_TRUE(run.WaitForText("EMS Free"));
  run.Send(keys::kEsc);
  EXPECT_EQ(run.WaitForExit(), 0);
  // Everything from here on reads the normal screen, which comes back at exit; the terminal must
  // also be out of raw mode by then.
  EXPECT_FALSE(run.AlternateScreen());
  EXPECT_TRUE(run.TerminalCooked());
  EXPECT_EQ(TextAt(run, 1, 1, 79), [] {
    std::string rule;
    for (int i = 0; i < 79; ++i) rule += "▄";
    return rule;
  }());
  EXPECT_EQ(run.Row(11).substr(0, 53), "    It is one of the many unique features in VANTOREL");
  EXPECT_EQ(run.Row(13).substr(0, 73), "    VANTOREL is an advanced Datacomms Terminal Program with features like");
  // The line is 62 cells long from column 7, so its two squares stand in columns 7 and 68, whose
  // colours are checked further down.
  EXPECT_EQ(TextAt(run, 7, 21, 62), "■ Download VANTOREL TODAY to see what you have been MISSING! ■");
  EXPECT_EQ(run.Row(22).substr(0, 62), "            (/M will force monochrome colours in this program)");
  // The features stand in two lists side by side, five rows each, with bullets in columns 5 and 41
  // and the bullet brighter than its text.
  for (int row = 15; row <= 19; ++row) {
    EXPECT_EQ(TextAt(run, 5, row, 1), "■") << row;
    EXPECT_EQ(TextAt(run, 41, row, 1), "■") << row;
    EXPECT_EQ(run.Attribute(5, row), 0x0B);
    EXPECT_EQ(run.Attribute(7, row), 0x03);
  }
  EXPECT_EQ(run.Attribute(5, 11), 0x07);
  // Four blanks and 41 characters of text come before the name in row 11, which puts it in columns
  // 46 to 53.
  EXPECT_TRUE(RowHasAttr(run, 46, 53, 11, 0x0E));  // the product name
  EXPECT_TRUE(RowHasAttr(run, 5, 12, 13, 0x0E));
  EXPECT_TRUE(RowHasAttr(run, 29, 54, 13, 0x0F));  // Datacomms Terminal Program
  EXPECT_EQ(run.Attribute(7, 21), 0x0B);
  EXPECT_EQ(run.Attribute(68, 21), 0x0B);
  // The row after the last line of text, at its start, so the shell's prompt does not run into the
  // advertisement.
  EXPECT_EQ(run.CursorPosition(), std::make_pair(1, 23));
}

// A terminal made smaller than the report while it is open: the
// advertisement is not cut off, and the prompt comes at the start of a line
// below it.
TEST(VInfo, AfterAShrinkTheAdvertisementIsWholeAndThePromptBelowIt) {
  TerminalRun run(ProgramPath("v-info"), {}, OnMachine("xt-cga"));
  ASSERT_TRUE(run.WaitForText("EMS Free"));
  run.Resize(60, 20);
  Pump(run, 200);
  run.Send(keys::kEsc);
  EXPECT_EQ(run.WaitForExit(), 0);
  EXPECT_FALSE(run.AlternateScreen());
  EXPECT_TRUE(run.TerminalCooked());
  // The rows one after the other, as the terminal wrapped the lines.
  std::string wrapped;
  for (int row = 1; row <= 20; ++row) wrapped += run.Row(row);
  EXPECT_NE(wrapped.find("Download VANTOREL TODAY to see what you have been MISSING!"), std::string::npos) << run.Text();
  EXPECT_NE(wrapped.find("(/M will force monochrome colours in this program)"), std::string::npos) << run.Text();
  EXPECT_EQ(run.CursorPosition().first, 1) << run.Text();
}

TEST(VInfo, MonochromeColours) {
  struct Case {
    const char* what;
    const char* profile;
    std::vector<std::string> arguments;
    uint8_t report_normal, ad_text, ad_emphasis, ad_bullet;  // 0: not compared
  };
  // The switch has to be the whole argument, in either case: /MONO leaves the colours alone. On a
  // monochrome adapter no switch is needed.
  const Case cases[] = {
      {"/M on a colour adapter", "xt-cga", {"/M"}, 0x70, 0x07, 0x0F, 0x0F},
      {"/m in lower case", "xt-cga", {"/m"}, 0x70, 0x07, 0x0F, 0x0F},
      {"/MONO is no switch", "xt-cga", {"/MONO"}, 0x30, 0x07, 0x0E, 0x0B},
      // the renderer shows the monochrome adapter's own attributes; 7Fh looks like 0Fh there
      {"a monochrome adapter", "xt-mda", {}, 0x70, 0x70, 0, 0x70},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TerminalRun run(ProgramPath("v-info"), c.arguments, OnMachine(c.profile));
    ASSERT_TRUE(run.WaitForText("EMS Free"));
    EXPECT_EQ(run.Attribute(3, 3), c.report_normal);
    run.Send(keys::kEsc);
    EXPECT_EQ(run.WaitForExit(), 0);
    // Read after the program has ended, so this is the advertisement, while column 3 of row 3
    // above was the report.
    EXPECT_EQ(run.Attribute(5, 11), c.ad_text);
    if (c.ad_emphasis != 0) {
      EXPECT_EQ(run.Attribute(46, 11), c.ad_emphasis);
    }
    EXPECT_EQ(run.Attribute(5, 15), c.ad_bullet);
  }
}

}  // namespace

namespace {

// Tells whether there was a colour or a text style anywhere in rows 1 to `rows`.
bool AllCellsInTheTerminalsColours(const TerminalRun& run, int rows) {
  for (int row = 1; row <= rows; ++row) {
    for (int col = 1; col <= 80; ++col) {
      // 07h is light grey on black, which the harness reports for a cell without colours of its
      // own. One cell with another attribute makes the result false; true means that none was
      // found in columns 1 to 80.
      if (run.Attribute(col, row) != 0x07) return false;
    }
  }
  return true;
}

TEST(VInfo, NoColorShowsTheReportAndTheAdvertisementWithoutColours) {
  TerminalOptions options = OnMachine("xt-cga");
  options.environment.emplace_back("NO_COLOR", "1");
  TerminalRun run(ProgramPath("v-info"), {}, options);
  ASSERT_TRUE(run.WaitForText("EMS Free"));
  // A cell in reverse video still has the attribute 07h here, so the styles are asked for
  // separately with Reversed and Bold.
  EXPECT_TRUE(AllCellsInTheTerminalsColours(run, 25));
  // the monochrome set: normal text 70h in reverse video, values 7Fh bold as well
  EXPECT_TRUE(run.Reversed(3, 3));
  EXPECT_FALSE(run.Bold(3, 3));
  EXPECT_TRUE(run.Reversed(68, 22));
  EXPECT_TRUE(run.Bold(68, 22));
  run.Send(keys::kEsc);
  EXPECT_EQ(run.WaitForExit(), 0);
  EXPECT_TRUE(AllCellsInTheTerminalsColours(run, 25));
  // "/M" colours: the lines light grey, the product name white
  EXPECT_FALSE(run.Bold(5, 11));
  EXPECT_TRUE(run.Bold(46, 11));
}

// A start measures the clock rate on timer channel 2 with the speaker off:
// that opens no sound backend, so no file is written and no "sound:" line
// appears. The tone test's tone is recorded for as long as it sounds.
TEST(VInfo, OnlyTheToneTestOpensTheSoundAndItIsRecorded) {
  const platform::testing::TempTree scratch;
  const std::string wav = scratch.Path("tone.wav");
  {
    // The first run starts and ends without a tone. Its block closes it before the second run uses
    // the same file name, and the file must not exist at that point.
    TerminalRun run(ProgramPath("v-info"), {}, TerminalOptions{200, 30, {{"VANTOREL_SOUND", "wav:" + wav}}});
    ASSERT_TRUE(run.WaitForText("EMS Free"));
    run.Send(keys::kEsc);
    EXPECT_EQ(run.WaitForExit(), 0);
    EXPECT_FALSE(std::filesystem::exists(wav));
  }
  TerminalRun run(ProgramPath("v-info"), {}, TerminalOptions{80, 25, {{"VANTOREL_SOUND", "wav:" + wav}}});
  ASSERT_TRUE(run.WaitForText("EMS Free"));
  run.Send("t");
  ASSERT_TRUE(run.WaitForText("Cursor up/down to change"));  // drawn once 440 Hz sounds
  // The pauses decide how long each tone lasts in the recording: 600 ms at 440 Hz, then 400 ms at
  // 441 Hz.
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  run.Send(keys::kUp);
  ASSERT_TRUE(run.WaitForText("  441"));
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  run.Send(keys::kEsc);
  // The report's text is visible again once the sound test has closed, so the next Esc goes to the
  // report.
  ASSERT_TRUE(run.WaitForText("Screen CPS"));
  run.Send(keys::kEsc);
  // The recording is read only after the program has ended; a failed exit stops the test here.
  ASSERT_EQ(run.WaitForExit(), 0);
  const auto sound = sounds::testing::ReadWavSamples(wav);
  ASSERT_TRUE(sound.has_value());
  // Runs of the square wave between rising edges: 440 Hz, then 441 Hz.
  std::vector<size_t> rising;
  // A rising edge is a step from zero or below to above zero. Two neighbouring edges are one
  // period apart.
  for (size_t i = 1; i < sound->samples.size(); ++i) {
    if (sound->samples[i - 1] <= 0 && sound->samples[i] > 0) rising.push_back(i);
  }
  // About a second of tone has over 400 periods. Fewer than 100 edges would mean that there is
  // hardly any tone to measure.
  ASSERT_GT(rising.size(), 100u);
  const double rate = sound->sample_rate;
  auto seconds_at = [&](double hz) {
    size_t periods = 0;
    for (size_t i = 1; i < rising.size(); ++i) {
      // A period is a whole number of samples, so its frequency comes out in coarse steps: at
      // 44100 samples a second, 100 samples are 441 Hz and 101 are 436.6 Hz. Periods within 2 Hz
      // are counted, and their number divided by the frequency is the time in seconds.
      if (std::abs(rate / static_cast<double>(rising[i] - rising[i - 1]) - hz) < 2.0) ++periods;
    }
    return static_cast<double>(periods) / hz;
  };
  // The limits are 50 ms below the pauses, which leaves room for the periods not counted and for
  // the edges of each tone.
  EXPECT_GE(seconds_at(440), 0.55);
  EXPECT_GE(seconds_at(441), 0.35);
}

TEST(VInfo, NoSoundNoticeOverTheReport) {
  TerminalRun run(ProgramPath("v-info"), {}, TerminalOptions{200, 30, {{"VANTOREL_SOUND", "alsa"},
                                                                        {"ALSA_CONFIG_PATH", "/nonexistent"}}});
  ASSERT_TRUE(run.WaitForText("EMS Free"));
  run.Send("t");
  ASSERT_TRUE(run.WaitForText("Cursor up/down to change"));
  Pump(run, 300);  // the device failed to open by now
  EXPECT_EQ(run.Text().find("sound:"), std::string::npos) << run.Text();
  run.Send(keys::kEsc);
  ASSERT_TRUE(run.WaitForText("Screen CPS"));
  run.Send(keys::kEsc);
  EXPECT_EQ(run.WaitForExit(), 0);
  // Below the advertisement, once the terminal is the shell's again.
  EXPECT_EQ(run.Row(23).rfind("v-info: sound: ", 0), 0u) << run.Text();
}

// v-info with standard output not on a terminal, and standard input a pipe
// that stays open: a wait for a key would never end (exit code -2: still
// running after 20 s).
support::RunResult RunWithoutTerminal(const std::vector<std::pair<std::string, std::string>>& environment) {
  support::RunOptions options;
  options.colour = true;
  options.environment = environment;
  options.input_stays_open = true;
  options.timeout_ms = 20000;
  return support::RunProgram(ProgramPath("v-info"), {}, "", "", options);
}

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  // Splits at line feeds and drops a carriage return before them. A last line without a line feed
  // gets a marker, so it cannot pass for a complete one: "a\nb" gives "a" and "b<no line end>".
  // Empty text gives no lines.
  for (size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
    std::string line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  if (at < text.size()) lines.push_back(text.substr(at) + "<no line end>");
  return lines;
}

TEST(VInfoWithoutTerminal, PrintsTheReportOnceAsTextAndEndsWithoutAKey) {
  struct Case {
    const char* machine;
    std::string speed_index;  // the model's figure: the same on every run
  };
  const Case cases[] = {{"pentium-vesa", "2556,8"}, {"486-vga-sb", "687,5"}, {"xt-cga", "2.1"}};  // the XT's country has the full stop
  for (const Case& c : cases) {
    SCOPED_TRACE(c.machine);
    const platform::testing::TempTree scratch;
    const std::string wav = scratch.Path("sound.wav");
    const support::RunResult run = RunWithoutTerminal({{"VANTOREL_MACHINE", c.machine}, {"VANTOREL_SOUND", "wav:" + wav},
                                            {"LC_ALL", "C.UTF-8"}});
    ASSERT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.output.find('\x1b'), std::string::npos) << "no colour, no cursor moves";
    const std::vector<std::string> lines = LinesOf(run.output);
    ASSERT_EQ(lines.size(), 25u) << run.output;  // the report's rows; a 50-row screen's empty rest is left out
    EXPECT_EQ(lines[0].rfind("┌┤ VANTOREL ├─", 0), 0u) << lines[0];
    EXPECT_TRUE(lines[0].ends_with("┤ System information ├┐")) << lines[0];
    EXPECT_EQ(lines[24].rfind("└", 0), 0u);
    EXPECT_NE(lines[2].find("│ Online time      Offline     │"), std::string::npos) << lines[2];
    EXPECT_NE(lines[8].find("│ Speed index      " + c.speed_index + " "), std::string::npos) << lines[8];
    EXPECT_TRUE(std::regex_search(lines[4], std::regex("│ Time             \\d\\d.\\d\\d.\\d\\d    │"))) << lines[4];
    for (const std::string& line : lines) EXPECT_NE(line.back(), ' ') << "trailing blanks are dropped: " << line;
    EXPECT_EQ(run.output.find("MISSING"), std::string::npos) << "no advertisement";
    EXPECT_FALSE(std::filesystem::exists(wav)) << "no sound backend opened";
  }
}

TEST(VInfoWithoutTerminal, ADumbTerminalGetsTheReportAsText) {
  // Here the output does go to a terminal, but TERM says that it cannot move the cursor. The
  // program has to end without any key being sent.
  TerminalOptions options = OnMachine("pentium-vesa");
  options.environment.emplace_back("TERM", "dumb");
  TerminalRun run(ProgramPath("v-info"), {}, options);
  EXPECT_EQ(run.WaitForExit(), 0);
  EXPECT_FALSE(run.AlternateScreen());
  EXPECT_NE(run.Text().find("Speed index      2556,8"), std::string::npos) << run.Text();
}

// The text report has no colours: a "*" before the item's text marks what
// was detected in each list, where the screen has its highlight.
TEST(VInfoWithoutTerminal, TheReportMarksWhatWasDetectedInEachList) {
  struct Case {
    const char* machine;
    std::vector<std::string> marked;  // row by row
  };
  const Case cases[] = {
      {"xt-cga", {"8088", "CGA"}},
      {"486-vga-sb", {"VGA", "VESA", "80486", "Soundblaster", "DiskCache"}},
      {"386-dv-ems", {"DESQview", "VGA", "80386", "Adlib"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.machine);
    const support::RunResult run = RunWithoutTerminal({{"VANTOREL_MACHINE", c.machine}, {"LC_ALL", "C.UTF-8"}});
    ASSERT_EQ(run.exit_code, 0);
    std::vector<std::string> marked;
    const std::regex mark("[│ ]\\*([A-Za-z0-9]+)");
    for (const std::string& line : LinesOf(run.output)) {
      for (std::sregex_iterator m(line.begin(), line.end(), mark), end; m != end; ++m) marked.push_back((*m)[1]);
    }
    EXPECT_EQ(marked, c.marked) << run.output;
  }
}

// A report that could get no key from standard input is printed as text,
// as off a terminal, instead of ending at once on the end of its input.
TEST(VInfoWithoutTerminal, InputThatIsNoTerminalGetsTheReportAsText) {
  TerminalRun run("/bin/sh", {"-c", "'" + ProgramPath("v-info") + "' < /dev/null"}, OnMachine("xt-cga", 80, 30));
  EXPECT_EQ(run.WaitForExit(), 0);
  EXPECT_FALSE(run.AlternateScreen());
  const std::string text = run.Text();
  EXPECT_NE(text.find("┌┤ VANTOREL ├"), std::string::npos) << text;
  EXPECT_NE(text.find("│*CGA      (640x200) │"), std::string::npos) << text;
  EXPECT_NE(text.find("EMS Free"), std::string::npos) << text;
  EXPECT_EQ(text.find("MISSING"), std::string::npos) << "no advertisement: " << text;
}

}  // namespace

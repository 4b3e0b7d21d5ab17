// v-color in a pseudo-terminal, seen as a user sees it: the dialog in the
// top right corner, the keys that move and end it, the report on the normal
// screen afterwards and the terminal left as the shell expects it.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/harness/terminal_run.h"
#include "tests/support/program_run.h"

namespace {

using harness::OnMachine;
using harness::ProgramPath;
using harness::TerminalOptions;
using harness::TerminalRun;
namespace keys = harness::keys;

constexpr const char* kBanner = "Another freeware internal VANTOREL utility";
constexpr const char* kStartValueLine = "00000111,07h,  7";

// v-color started by a shell after `before` (a command list), so that the
// normal screen holds the shell's output when the dialog appears.
TerminalRun AfterShellOutput(const std::string& before) {
  return TerminalRun("/bin/sh", {"-c", before + "; exec '" + ProgramPath("v-color") + "'"}, OnMachine("host"));
}

std::string WithoutEmptyTail(std::string text) {
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

void ExpectTerminalLeftClean(const TerminalRun& run) {
  EXPECT_FALSE(run.AlternateScreen());
  EXPECT_TRUE(run.TerminalCooked());
  EXPECT_TRUE(run.CursorVisible());
}

TEST(VColor, EscReportsTheStartValueBelowTheShellOutput) {
  TerminalRun run = AfterShellOutput("echo first line of history");
  ASSERT_TRUE(run.WaitForText(kStartValueLine));
  EXPECT_TRUE(run.AlternateScreen());
  EXPECT_EQ(run.Text().find("first line of history"), std::string::npos);  // shown as empty cells under the dialog
  run.Send(keys::kEsc);
  EXPECT_EQ(run.WaitForExit(), 0);
  EXPECT_EQ(WithoutEmptyTail(run.Text()), std::string("first line of history\n\n") + kBanner +
                                              "\nYour selection: 7, ascii #7, hex 07, bin 00000111");
  EXPECT_EQ(run.CursorPosition(), std::make_pair(1, 5));
  ExpectTerminalLeftClean(run);
}

TEST(VColor, KeysChooseTheReportedAttribute) {
  struct Case {
    std::string moves;
    const char* value_line;  // the dialog after the moves
    std::string_view last_key;
    const char* report;
  };
  const std::string right(keys::kRight), left(keys::kLeft), up(keys::kUp), down(keys::kDown);
  const Case cases[] = {
      {right + right + down, "00011001,19h, 25", keys::kEnter, "Your selection: 25, ascii #25, hex 19, bin 00011001"},
      {right + right + down + right, "00011010,1Ah, 26", " ", "Your selection: 26, ascii #26, hex 1A, bin 00011010"},
      {up + left, "01110110,76h,118", keys::kEnter, "Your selection: 118, ascii #118, hex 76, bin 01110110"},
      {"b" + right, "10001000,88h,136", keys::kEnter, "Your selection: 136, ascii #136, hex 88, bin 10001000"},
      {right + down + std::string(keys::kHome), "00000000,00h,  0", keys::kEnter,
       "Your selection: 0, ascii #0, hex 00, bin 00000000"},
      {right + right, "00001001,09h,  9", keys::kEsc, "Your selection: 7, ascii #7, hex 07, bin 00000111"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.report);
    TerminalRun run(ProgramPath("v-color"), {}, OnMachine("host"));
    ASSERT_TRUE(run.WaitForText(kStartValueLine));
    run.Send(c.moves);
    ASSERT_TRUE(run.WaitForText(c.value_line));
    run.Send(c.last_key);
    EXPECT_EQ(run.WaitForExit(), 0);
    EXPECT_NE(run.Text().find(std::string(kBanner) + "\n" + c.report), std::string::npos) << run.Text();
    ExpectTerminalLeftClean(run);
  }
}

// The last 23 columns of rows 1 to 18 (58 to 80 on 80 columns): the dialog and
// its shadow, for start value 7. Attribute codes: F frame 0Bh, T title 1Eh,
// . text 07h, g grid (column j, row i: j + 16 i), S shadow 08h, b the empty
// screen (07h).
struct DialogRow {
  const char* text;
  const char* attributes;
};
constexpr DialogRow kDialog[] = {
    {"╒════╡ Select color ╞╕ ", "FFFFFFTTTTTTTTTTTTTTFFb"},
    {"│                    │ ", "F....................FS"},
    {"│    Sample color    │ ", "F....................FS"},
    {"│         ↓          │ ", "F....................FS"},
    {"│ →■■■■■■■☼■■■■■■■■← │ ", "F..gggggggggggggggg..FS"},
    {"│  ■■■■■■■■■■■■■■■■  │ ", "F..gggggggggggggggg..FS"},
    {"│  ■■■■■■■■■■■■■■■■  │ ", "F..gggggggggggggggg..FS"},
    {"│  ■■■■■■■■■■■■■■■■  │ ", "F..gggggggggggggggg..FS"},
    {"│  ■■■■■■■■■■■■■■■■  │ ", "F..gggggggggggggggg..FS"},
    {"│  ■■■■■■■■■■■■■■■■  │ ", "F..gggggggggggggggg..FS"},
    {"│  ■■■■■■■■■■■■■■■■  │ ", "F..gggggggggggggggg..FS"},
    {"│  ■■■■■■■■■■■■■■■■  │ ", "F..gggggggggggggggg..FS"},
    {"│         ↑          │ ", "F....................FS"},
    {"│ B-Blink/Intensity  │ ", "F....................FS"},
    {"│  00000111,07h,  7  │ ", "F....................FS"},
    {"│                    │ ", "F....................FS"},
    {"╘════════════════════╛ ", "FFFFFFFFFFFFFFFFFFFFFFS"},
    {"                       ", "bSSSSSSSSSSSSSSSSSSSSSS"},
};

// `place` counts from 0 at the frame's left column.
uint8_t ExpectedAttribute(char code, int place, int row) {
  switch (code) {
    case 'F': return 0x0B;
    case 'T': return 0x1E;
    case 'S': return 0x08;
    case 'g': return static_cast<uint8_t>(place - 3 + 16 * (row - 5));
    default: return 0x07;
  }
}

TEST(VColor, DialogCellsColoursAndShadowInTheTopRightCorner) {
  struct Case {
    const char* profile;
    uint16_t columns;
    bool no_color;  // the dialog's colours are what it shows: kept
  };
  for (const Case& c : {Case{"host", 80, false}, Case{"xt-cga", 80, false}, Case{"host", 100, false},
                        Case{"host", 80, true}}) {
    SCOPED_TRACE(std::string(c.profile) + ", " + std::to_string(c.columns) + " columns" + (c.no_color ? ", NO_COLOR" : ""));
    TerminalOptions options{c.columns, 25, {{"VANTOREL_MACHINE", c.profile}}};
    if (c.no_color) options.environment.emplace_back("NO_COLOR", "1");
    TerminalRun run(ProgramPath("v-color"), {}, options);
    ASSERT_TRUE(run.WaitForText(kStartValueLine));
    const int left = c.columns - 22;
    for (int row = 1; row <= 25; ++row) {
      const std::size_t index = static_cast<std::size_t>(row - 1);
      const std::string right_part = index < std::size(kDialog) ? kDialog[index].text : std::string(23, ' ');
      EXPECT_EQ(run.Row(row), std::string(static_cast<std::size_t>(left - 1), ' ') + right_part) << "row " << row;
      if (index >= std::size(kDialog)) continue;
      for (int place = 0; place < 23; ++place) {
        const char code = kDialog[index].attributes[place];
        EXPECT_EQ(run.Attribute(left + place, row), ExpectedAttribute(code, place, row))
            << "column " << left + place << ", row " << row;
      }
    }
    EXPECT_FALSE(run.CursorVisible());
    run.Send(keys::kEnter);
    EXPECT_EQ(run.WaitForExit(), 0);
  }
}

TEST(VColor, ReportScrollsAFullScreen) {
  TerminalRun run = AfterShellOutput("seq 1 24");
  ASSERT_TRUE(run.WaitForText(kStartValueLine));
  run.Send(keys::kEnter);
  EXPECT_EQ(run.WaitForExit(), 0);
  // The shell left the cursor on row 25; each of the three line ends
  // (before the banner, after it, after the selection) scrolled one line away.
  EXPECT_EQ(run.Row(1).substr(0, 2), "4 ");
  EXPECT_EQ(run.Row(21).substr(0, 3), "24 ");
  EXPECT_EQ(run.Row(22), std::string(80, ' '));
  EXPECT_EQ(run.Row(23).substr(0, 42), kBanner);
  EXPECT_EQ(run.Row(24).substr(0, 49), "Your selection: 7, ascii #7, hex 07, bin 00000111");
  EXPECT_EQ(run.CursorPosition(), std::make_pair(1, 25));
  ExpectTerminalLeftClean(run);
}

TEST(VColor, WithoutATerminalOneLineAndNoWait) {
  struct Case {
    const char* redirection;
    std::vector<std::pair<std::string, std::string>> environment;
  };
  const Case cases[] = {
      {"< /dev/null", {}},
      {"> /dev/null", {}},
      {"< /dev/null > /dev/null", {}},
      {"", {{"TERM", "dumb"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.redirection);
    TerminalOptions options = OnMachine("host");
    for (const auto& variable : c.environment) options.environment.push_back(variable);
    TerminalRun run("/bin/sh", {"-c", "'" + ProgramPath("v-color") + "' " + c.redirection}, options);
    EXPECT_EQ(run.WaitForExit(), 1);
    EXPECT_EQ(WithoutEmptyTail(run.Text()), "v-color: needs a terminal for its dialog (standard input and output)");
    ExpectTerminalLeftClean(run);
  }
}

// An arrow key whose bytes a slow link (ssh, a serial line) delivers apart
// stays an arrow within the Esc delay; ESCDELAY sets it as it does for
// ncurses programs, and a value that is no number is named and the
// default kept.
TEST(VColor, AnArrowSplitWithinTheEscDelayStaysAnArrow) {
  TerminalOptions options = OnMachine("host");
  options.environment.emplace_back("ESCDELAY", "1500");
  TerminalRun run(ProgramPath("v-color"), {}, options);
  ASSERT_TRUE(run.WaitForText(kStartValueLine));
  run.Send("\x1b");
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  run.Send("[C");
  ASSERT_TRUE(run.WaitForText("00001000,08h,  8")) << run.Text();
  EXPECT_TRUE(run.AlternateScreen());
  run.Send(keys::kEnter);
  EXPECT_EQ(run.WaitForExit(), 0);
  EXPECT_NE(run.Text().find("Your selection: 8,"), std::string::npos) << run.Text();

  options = OnMachine("host");
  options.environment.emplace_back("ESCDELAY", "soon");
  TerminalRun bad(ProgramPath("v-color"), {}, options);
  ASSERT_TRUE(bad.WaitForText(kStartValueLine));
  bad.Send(keys::kEsc);
  EXPECT_EQ(bad.WaitForExit(), 0);
  EXPECT_NE(bad.Text().find("v-color: ESCDELAY=soon is not a number in 0..10000; using 100"), std::string::npos)
      << bad.Text();
}

// A terminal that reports no size (0x0, as a serial console does) is
// named as such: nothing is redirected there.
TEST(VColor, ATerminalWithoutASizeIsToldSo) {
  support::RunOptions options;
  options.locale = "C.UTF-8";
  options.timeout_ms = 20000;
  const support::RunResult run = support::RunOnTerminal(ProgramPath("v-color"), {}, "", "", options);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.output.find("v-color: the terminal tells no size (0x0); stty rows 25 cols 80 gives it one"),
            std::string::npos)
      << run.output;
  EXPECT_EQ(run.output.find("standard input and output"), std::string::npos) << run.output;
}

// --attr N gives the value line that the dialog shows for N, without a
// terminal and without waiting; --sgr adds the attribute's SGR sequence.
TEST(VColor, AttrPrintsTheDialogsValueLineForScripts) {
  struct Case {
    std::vector<std::string> args;
    std::string output;
  };
  // The dialog's lines are the ones KeysChooseTheReportedAttribute reads off
  // its screen; the sequences are the ANSI colours (blue 4, yellow 3).
  const Case cases[] = {
      {{"--attr", "25"}, "00011001,19h, 25\n"},
      {{"--attr", "0x1a"}, "00011010,1Ah, 26\n"},
      {{"--attr", "$76"}, "01110110,76h,118\n"},
      {{"--attr", "0X88"}, "10001000,88h,136\n"},
      {{"--attr", "000"}, "00000000,00h,  0\n"},
      {{"--sgr", "--attr", "0x1E"}, "00011110,1Eh, 30\n\x1b[0;93;44m\n"},
      {{"--attr", "$8F", "--sgr"}, "10001111,8Fh,143\n\x1b[0;97;40;5m\n"},
      {{"--attr", "7", "--sgr"}, "00000111,07h,  7\n\x1b[0;37;40m\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const support::RunResult run = support::RunProgram(ProgramPath("v-color"), c.args, "", "");
    EXPECT_EQ(run.exit_code, 0) << run.errors;
    EXPECT_EQ(run.output, c.output);
    EXPECT_EQ(run.errors, "");
  }
  // On a terminal the sequence is shown, not obeyed.
  TerminalRun run(ProgramPath("v-color"), {"--attr", "0x1E", "--sgr"}, OnMachine("host"));
  EXPECT_EQ(run.WaitForExit(), 0);
  EXPECT_EQ(WithoutEmptyTail(run.Text()), "00011110,1Eh, 30\n\u2190[0;93;44m");
  EXPECT_EQ(run.Output().find("\x1b[0;93"), std::string::npos);
  ExpectTerminalLeftClean(run);
}

}  // namespace

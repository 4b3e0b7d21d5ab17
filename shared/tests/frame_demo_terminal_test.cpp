// The terminal side of the screen: the real frame-demo executable in a
// pseudo-terminal, seen as a user sees it.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "tests/harness/terminal_run.h"
#include "tests/support/program_run.h"

namespace {

using harness::OnMachine;
using harness::ProgramPath;
using harness::TerminalOptions;
using harness::TerminalRun;
namespace keys = harness::keys;

// The program draws in a process of its own, so the wait for the key line comes first; rows read
// earlier could be half drawn. Columns and rows count from 1, and a character's column is not its
// byte offset in Row(), because the glyphs are UTF-8.
TEST(FrameDemo, DrawsEveryFrameStyleWithCodePageGlyphsAndColours) {
  TerminalRun run(ProgramPath("frame-demo"), {}, OnMachine("host"));
  ASSERT_TRUE(run.WaitForText("Key: 0"));
  EXPECT_TRUE(run.AlternateScreen());
  // Top lines of styles 1-3 and 4-7 with their title marks.
  EXPECT_NE(run.Row(3).find("┌───────┤Style 1├┐  ╔═══════╣Style 2╠╗  ╒═══════╡Style 3╞╕"), std::string::npos);
  EXPECT_NE(run.Row(10).find("╓───────╢Style 4╟╖  *-------|Style 5|*  ────────┤Style 6├─  ════════╡Style 7╞═"),
            std::string::npos);
  EXPECT_NE(run.Row(15).find("╙────────────────╜  *----------------*"), std::string::npos);
  // Glyphs 0-31 and 127 are pictures, not control characters.
  EXPECT_NE(run.Row(17).find("☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼ !\"#"), std::string::npos);
  EXPECT_NE(run.Row(18).find("}~⌂"), std::string::npos);
  // Colours: frame of style 2 yellow on blue, the 16 foregrounds, a blinking cell.
  EXPECT_EQ(run.Attribute(42, 3), 0x1E);
  // The sample cells sit side by side, foreground n in column 2 + n: black in column 2, bright
  // white (15) in column 17.
  for (int colour = 0; colour < 16; ++colour) EXPECT_EQ(run.Foreground(2 + colour, 22), colour) << colour;
  // 10h is background 1 with foreground 0. In the next check 8Eh is the blink bit 80h plus
  // foreground 14 on black.
  EXPECT_EQ(run.Attribute(21, 22), 0x10);
  EXPECT_EQ(run.Attribute(38, 22), 0x8E);
  run.Send(keys::kEsc);
  EXPECT_EQ(run.WaitForExit(), 0);
}

// The key line shows a key code and, in brackets, the raw keyboard word, whose high byte is the
// scan code and whose low byte is the character.
TEST(FrameDemo, KeysArriveAsTheirKeyCodes) {
  struct Case {
    std::string bytes;
    const char* shown;
  };
  // With a low byte of 00h or E0h the code is 256 plus the scan code: 3B00h gives 256 + 59 = 315,
  // and 48E0h gives 256 + 72 = 328. Otherwise it is the low byte, as with 1C0Dh giving 13. The two
  // UTF-8 bytes C3 A4 are one key, "ä", which is 132 in code page 437.
  const Case cases[] = {
      {std::string(keys::kF1), "Key: 315 (3B00h)"},
      {std::string(keys::kUp), "Key: 328 (48E0h)"},
      {std::string(keys::kPgDn), "Key: 337 (51E0h)"},
      {std::string(keys::kShiftTab), "Key: 271 (0F00h)"},
      {keys::Alt('k'), "Key: 293 (2500h)"},
      {keys::Alt('x'), "Key: 301 (2D00h)"},
      {"\xc3\xa4", "Key: 132 (0084h)"},
      {std::string(keys::kEnter), "Key: 13 (1C0Dh)"},
  };
  // One run takes all the cases in turn. Neighbouring cases must expect different texts, or a wait
  // could be met by the line the previous key left behind.
  TerminalRun run(ProgramPath("frame-demo"), {}, OnMachine("host"));
  ASSERT_TRUE(run.WaitForText("Key: 0"));
  for (const auto& c : cases) {
    run.Send(c.bytes);
    EXPECT_TRUE(run.WaitForText(c.shown)) << c.shown;
  }
  run.Send(keys::kEsc);  // alone: counts as Esc after the short delay
  EXPECT_EQ(run.WaitForExit(), 0);
}

// The low byte is 00h here where the host machine gives E0h, yet the key code stays 256 + 72 =
// 328. A program that compares codes sees no difference; one that looks at the raw word does.
TEST(FrameDemo, OlderKeyboardServicesReportTheCursorBlockAsNumericPad) {
  TerminalRun run(ProgramPath("frame-demo"), {}, OnMachine("xt-cga"));
  ASSERT_TRUE(run.WaitForText("Key: 0"));
  run.Send(keys::kUp);
  EXPECT_TRUE(run.WaitForText("Key: 328 (4800h)"));
}

// "b" and "h" change the cursor and are also reported as ordinary keys. That report is the only
// text to wait for, since a change of cursor leaves no text behind.
TEST(FrameDemo, CursorShapeFollowsTheBios) {
  TerminalRun run(ProgramPath("frame-demo"), {}, OnMachine("host"));
  ASSERT_TRUE(run.WaitForText("Key: 0"));
  EXPECT_TRUE(run.CursorVisible());
  EXPECT_EQ(run.CursorShape(), 2);  // underline, the BIOS default 0607h
  run.Send("b");
  ASSERT_TRUE(run.WaitForText("Key: 98"));
  EXPECT_EQ(run.CursorShape(), 1);
  // The key line starts in column 2 and its text is 15 characters long, so it fills columns 2 to
  // 16 and the cursor rests in column 17.
  EXPECT_EQ(run.CursorPosition(), std::make_pair(17, 25));  // after "Key: 98 (3062h)"
  run.Send("h");
  ASSERT_TRUE(run.WaitForText("Key: 104"));
  EXPECT_FALSE(run.CursorVisible());
}

// Each way out starts from the same disturbed state: alternate screen, hidden cursor and raw
// input. A case that skipped the restoring would therefore fail on at least one of the checks
// after the exit.
TEST(FrameDemo, TerminalIsRestoredOnEveryWayOut) {
  struct Case {
    const char* how;
    int expected_status;
  };
  // A signal shows as 128 plus its number, the shell convention: 130 for SIGINT, 143 for SIGTERM,
  // 129 for SIGHUP. Ctrl-C is typed as a key, not sent as a signal, and must still end with
  // SIGINT's status.
  for (const Case c : {Case{"esc", 0}, Case{"ctrl-c", 128 + SIGINT}, Case{"sigterm", 128 + SIGTERM},
                       Case{"sighup", 128 + SIGHUP}}) {
    SCOPED_TRACE(c.how);
    TerminalRun run(ProgramPath("frame-demo"), {}, OnMachine("host"));
    ASSERT_TRUE(run.WaitForText("Key: 0"));
    run.Send("h");  // cursor hidden, as a program that hides it
    ASSERT_TRUE(run.WaitForText("Key: 104"));
    // Proves that the input mode was really changed; without this the check for a cooked terminal
    // at the end could pass for a program that never touched it.
    EXPECT_FALSE(run.TerminalCooked());
    const std::string how = c.how;
    if (how == "esc") run.Send(keys::kEsc);
    if (how == "ctrl-c") run.Send(keys::kCtrlC);
    if (how == "sigterm") run.Signal(SIGTERM);
    if (how == "sighup") run.Signal(SIGHUP);
    EXPECT_EQ(run.WaitForExit(), c.expected_status);
    EXPECT_FALSE(run.AlternateScreen());
    EXPECT_TRUE(run.CursorVisible());
    EXPECT_TRUE(run.TerminalCooked());
    EXPECT_EQ(run.Text().find("Style"), std::string::npos);  // the user's screen is back
  }
}

TEST(FrameDemo, CtrlZGivesTheTerminalBackAndFgTakesItAgain) {
  // A job-control shell, as a user has: Ctrl-Z stops the program only there.
  TerminalRun shell("/bin/bash", {"--norc", "--noprofile", "-i"}, TerminalOptions{80, 25, {{"PS1", "$ "}}});
  ASSERT_TRUE(shell.WaitForText("$"));
  shell.Send(ProgramPath("frame-demo") + "\r");
  ASSERT_TRUE(shell.WaitForText("Key: 0"));
  ASSERT_TRUE(shell.AlternateScreen());
  shell.Send("\x1a");
  ASSERT_TRUE(shell.WaitForText("Stopped"));
  EXPECT_FALSE(shell.AlternateScreen());
  EXPECT_TRUE(shell.CursorVisible());
  // The shell runs echo only after the resumed program has ended, so its exit status becomes
  // visible text. The echoed command line holds "ended-$?", so the later wait for "ended-0" cannot
  // be met by the typing itself.
  shell.Send("fg; echo ended-$?\r");
  ASSERT_TRUE(shell.WaitForText("Style 1"));  // drawn again in full
  EXPECT_TRUE(shell.AlternateScreen());
  shell.Send(keys::kF1);
  EXPECT_TRUE(shell.WaitForText("Key: 315"));
  shell.Send(keys::kEsc);
  EXPECT_TRUE(shell.WaitForText("ended-0"));
  EXPECT_FALSE(shell.AlternateScreen());
  shell.Send("exit\r");
  // A plain exit passes on the status of the last command, here the successful echo.
  EXPECT_EQ(shell.WaitForExit(), 0);
}

TEST(FrameDemo, ResizedTerminalIsRedrawn) {
  TerminalRun run(ProgramPath("frame-demo"), {}, OnMachine("host", 100, 30));
  ASSERT_TRUE(run.WaitForText("Screen 100x30"));
  EXPECT_EQ(run.Attribute(95, 1), 0x1F);  // the title bar spans the 100 columns
  run.Resize(80, 25);                     // narrower: the picture is cut off
  ASSERT_TRUE(run.WaitUntil([&] { return run.Row(3).find("Style 3") != std::string::npos; }));
  run.Resize(100, 30);                    // wider again: the lost part comes back
  // An attribute brings no new text, so the condition itself is polled. Column 95 lies outside the
  // 80 columns of the narrow terminal.
  EXPECT_TRUE(run.WaitUntil([&] { return run.Attribute(95, 1) == 0x1F; }));
  EXPECT_TRUE(run.WaitForText("Screen 100x30"));
}

// The final picture can be asked for at the start with --stay or during the run with "n". Both
// must leave the same screen behind.
TEST(FrameDemo, FinalScreenStaysOnTheNormalScreen) {
  struct Case {
    std::vector<std::string> arguments;
    std::string keys;
  };
  const Case cases[] = {
      {{"--stay"}, std::string(keys::kEsc)},
      {{}, "n\x1b"},  // n: moved there while running
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    TerminalRun run(ProgramPath("frame-demo"), c.arguments, OnMachine("host"));
    ASSERT_TRUE(run.WaitForText("Key: 0"));
    run.Send(c.keys);
    EXPECT_EQ(run.WaitForExit(), 0);
    EXPECT_FALSE(run.AlternateScreen());
    EXPECT_TRUE(run.TerminalCooked());
    EXPECT_NE(run.Row(3).find("┌───────┤Style 1├┐"), std::string::npos);
    // 011Bh is scan code 1 with character 27. The picture left behind thus includes the report of
    // the Esc that ended the program.
    EXPECT_NE(run.Text().find("Key: 27 (011Bh)"), std::string::npos);
    EXPECT_EQ(run.Attribute(42, 3), 0x1E);
  }
}

// There is no pseudo-terminal here: input is at its end from the start, and both output streams
// must stay empty, without even a stray control sequence.
TEST(FrameDemo, WithoutATerminalNothingIsDrawnAndEndOfInputEnds) {
  support::RunOptions options;
  options.input_file = "/dev/null";
  const support::RunResult run = support::RunProgram(ProgramPath("frame-demo"), {}, "", "", options);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(run.errors, "");
}

TEST(FrameDemo, LinuxConsoleHasNoAlternateScreenAndIsClearedAtTheEnd) {
  TerminalRun run(ProgramPath("frame-demo"), {}, TerminalOptions{80, 25, {{"TERM", "linux"}}});
  ASSERT_TRUE(run.WaitForText("Key: 0"));
  EXPECT_FALSE(run.AlternateScreen());
  run.Send(keys::kEsc);
  EXPECT_EQ(run.WaitForExit(), 0);
  // Finding nothing but spaces and line ends means the screen is blank.
  EXPECT_EQ(run.Text().find_first_not_of("\n "), std::string::npos);
  EXPECT_TRUE(run.CursorVisible());
  EXPECT_TRUE(run.TerminalCooked());
}

TEST(FrameDemo, DumbTerminalGetsNoPicture) {
  TerminalRun run(ProgramPath("frame-demo"), {}, TerminalOptions{80, 25, {{"TERM", "dumb"}}});
  // No picture will appear, so there is no text to wait for and the key is sent at once.
  run.Send(keys::kEsc);
  EXPECT_EQ(run.WaitForExit(), 0);
  EXPECT_EQ(run.Text().find("Style"), std::string::npos);
  EXPECT_TRUE(run.TerminalCooked());
}

TEST(FrameDemo, TerminalSmallerThanTheScreenIsRefusedClearly) {
  struct Case {
    const char* profile;
    uint16_t columns, rows;
    const char* message;
  };
  // The first case is too small both ways. The second is one row short of the limit, with the
  // width just enough.
  const Case cases[] = {
      {"host", 72, 20, "frame-demo: needs a terminal of at least 80x24; this one is 72x20"},
      {"host", 80, 23, "frame-demo: needs a terminal of at least 80x24; this one is 80x23"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.profile);
    TerminalRun run(ProgramPath("frame-demo"), {}, OnMachine(c.profile, c.columns, c.rows));
    EXPECT_EQ(run.WaitForExit(), 1);
    EXPECT_NE(run.Text().find(c.message), std::string::npos) << run.Text();
    EXPECT_TRUE(run.TerminalCooked());
  }
}

TEST(FrameDemo, ScreenGeometryIsTheTerminalsOrTheMachines) {
  struct Case {
    const char* profile;
    uint16_t columns, rows;
    const char* shown;
  };
  // The host machine takes the terminal's size but has no fewer than 25 rows, so 80x24 still
  // reports 80x25. The other profiles keep their own geometry: at-ega stays 80x43 in a terminal 90
  // columns wide.
  const Case cases[] = {
      {"host",       100, 30, "Screen 100x30  VGA  mode 3  code page 437"},
      {"host",        80, 24, "Screen 80x25  VGA  mode 3  code page 437"},  // last row not shown
      {"486-vga-sb",  80, 25, "Screen 80x50  VGA  mode 3"},                 // the top 25 rows shown
      {"xt-mda",      80, 25, "Screen 80x25  Mono  mode 7  code page 0"},
      {"at-ega",      90, 43, "Screen 80x43  EGA  mode 3  code page 850"},
      {"486-vga-sb",  80, 50, "Screen 80x50  VGA  mode 3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.profile);
    TerminalRun run(ProgramPath("frame-demo"), {}, OnMachine(c.profile, c.columns, c.rows));
    EXPECT_TRUE(run.WaitForText(c.shown)) << run.Text();
  }
}

// The at-ega machine uses code page 850, which lacks the glyphs that join single and double lines.
// Style 3 falls back to single lines, style 4 to double lines, and the title marks of style 7
// become fully double.
TEST(FrameDemo, ReducedFrameSetOnOtherCodePages) {
  TerminalRun run(ProgramPath("frame-demo"), {}, OnMachine("at-ega", 80, 43));
  ASSERT_TRUE(run.WaitForText("reduced set"));
  EXPECT_NE(run.Row(3).find("┌───────┤Style 3├┐"), std::string::npos);
  EXPECT_NE(run.Row(10).find("╔═══════╣Style 4╠╗"), std::string::npos);
  EXPECT_NE(run.Row(10).find("════════╣Style 7╠═"), std::string::npos);
}

TEST(FrameDemo, MonochromeAttributesShowAsIntensityAndUnderline) {
  TerminalRun run(ProgramPath("frame-demo"), {}, OnMachine("xt-mda"));
  ASSERT_TRUE(run.WaitForText("Key: 0"));
  EXPECT_EQ(run.Attribute(2, 3), 0x70);    // style 0 frame: reverse video
  EXPECT_EQ(run.Attribute(22, 3), 0x0F);   // white on blue: bright, no colour
  EXPECT_EQ(run.Attribute(4, 22), 0x07);   // green on black: normal
  // Foreground n is in column 2 + n, so column 3 is foreground 1 and column 4 is foreground 2,
  // checked next as the counterpart that must not be underlined.
  EXPECT_TRUE(run.Underlined(3, 22));      // foreground 1: underline
  EXPECT_FALSE(run.Underlined(4, 22));
}

}  // namespace

// v-light in a pseudo-terminal: the help screen as a user sees it, and the
// flash against a private X server, ended by a key, by Ctrl-C and by signals,
// each time with the server's lock states back as they were.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <string>
#include <thread>

#include "lights/tests/xvfb_server.h"
#include "tests/harness/terminal_run.h"

namespace {

using harness::ProgramPath;
using harness::TerminalOptions;
using harness::TerminalRun;

TerminalOptions WithDisplay(const std::string& display) {
  TerminalOptions options;
  options.environment = {{"DISPLAY", display}, {"VANTOREL_MACHINE", ""}};
  return options;
}

TEST(VLightTerminal, HelpScreenStaysOnTheNormalScreen) {
  TerminalRun run(ProgramPath("v-light"), {}, WithDisplay(""));
  ASSERT_TRUE(run.WaitForText("Will flash the lights"));
  EXPECT_EQ(run.WaitForExit(), 2);
  EXPECT_FALSE(run.AlternateScreen());
  EXPECT_NE(run.Row(3).find("\u2588"), std::string::npos) << "the logo's blocks";
  EXPECT_EQ(run.Row(9).substr(26, 22), "Vantorel lights On/Off");
  EXPECT_EQ(run.Foreground(27, 9), 0x03);
  EXPECT_EQ(run.Row(10).substr(26, 3 * 23), [] {
    std::string line;
    for (int i = 0; i < 23; ++i) line += "\u2500";
    return line;
  }());
  EXPECT_EQ(run.Foreground(27, 10), 0x01);
  EXPECT_EQ(run.Row(12).substr(0, 36), " Syntax :  V-LIGHT Key/Extra Action ");
  EXPECT_EQ(run.Row(15).substr(0, 45), " Extra  :  TURBO for Turbo keyboard rate, FLA");
  EXPECT_EQ(run.Row(18).substr(0, 74), " V-LIGHT Caps On     <=- Will turn Caps Lock on     (Short: V-LIGHT C 1)  ");
  EXPECT_EQ(run.Row(9).substr(59, 18), " Caps Lock   : Off");
  EXPECT_EQ(run.Row(11).substr(59, 18), " Scroll Lock : Off");
  EXPECT_EQ(run.Foreground(60, 9), 0x07);
  EXPECT_EQ(run.Foreground(75, 9), 0x0E);
  EXPECT_NE(run.Text().find("v-light: keyboard: no Linux console or X display: states last this run only"),
            std::string::npos)
      << "the notice comes after the picture, not under it";
  EXPECT_TRUE(run.TerminalCooked());
}

TEST(VLightTerminal, TestDrawsThePanelBesideItsMessages) {
  TerminalRun run(ProgramPath("v-light"), {"n", "t"}, WithDisplay(""));
  ASSERT_TRUE(run.WaitForText("Scroll Lock : Off"));
  EXPECT_EQ(run.WaitForExit(), 0);
  EXPECT_EQ(run.Row(1).substr(0, 26), "Vantorel: Testing Num Lock");
  EXPECT_EQ(run.Row(2).substr(0, 22), "Returning errorlevel 0");
  EXPECT_EQ(run.Foreground(22, 2), 0x0F);
  EXPECT_EQ(run.Row(10).substr(59, 18), " Num Lock    : Off");
}

TEST(VLightTerminal, ASmallTerminalGetsTheHelpAndThePanelAsLines) {
  lights_testing::XvfbServer server;
  if (!server.Running()) GTEST_SKIP() << "Xvfb did not start";
  lights_testing::SetServerLocks(server.Display(), 0);
  TerminalOptions options = WithDisplay(server.Display());
  options.rows = 20;
  {
    TerminalRun run(ProgramPath("v-light"), {"caps", "t"}, options);
    EXPECT_EQ(run.WaitForExit(), 0);
    EXPECT_EQ(run.Row(1).substr(0, 27), "Vantorel: Testing Caps Lock");
    EXPECT_EQ(run.Row(9), std::string(59, ' ') + " Caps Lock   : Off   ");
    EXPECT_EQ(run.Row(11).substr(59, 18), " Scroll Lock : Off");
    EXPECT_EQ(run.CursorPosition(), std::make_pair(1, 12));
    EXPECT_EQ(run.Text().find("is not shown"), std::string::npos) << run.Text();
    EXPECT_TRUE(run.TerminalCooked());
  }
  {
    // 22 lines and the cursor's on 20 rows: the logo's first three rows
    // have scrolled away.
    TerminalRun run(ProgramPath("v-light"), {}, options);
    EXPECT_EQ(run.WaitForExit(), 2);
    EXPECT_FALSE(run.AlternateScreen());
    EXPECT_EQ(run.Row(6).substr(26, 22), "Vantorel lights On/Off");
    EXPECT_EQ(run.Row(6).substr(48), std::string(11, ' ') + " Caps Lock   : Off   ");
    EXPECT_EQ(run.Row(17).substr(0, 45), " V-LIGHT Num Test    <=- Will test Num Lock  ");
    EXPECT_EQ(run.Row(19).substr(0, 46), " V-LIGHT Flash       <=- Will flash the lights");
  }
  // A run that only says a line needs no screen at all.
  TerminalRun run(ProgramPath("v-light"), {"caps", "on"}, options);
  EXPECT_EQ(run.WaitForExit(), 0);
  EXPECT_EQ(lights_testing::ServerLocks(server.Display()), 0x40u);
  EXPECT_EQ(run.Row(1).substr(0, 30), "Vantorel: Setting Caps Lock On");
  EXPECT_EQ(run.Text().find("is not shown"), std::string::npos) << run.Text();
  EXPECT_TRUE(run.TerminalCooked());
}

// Waits until the server's locks differ from `from`: the lights flash.
bool FlashSeen(const std::string& display, unsigned from) {
  for (int i = 0; i < 500; ++i) {
    if (lights_testing::ServerLocks(display) != from) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

TEST(VLightTerminal, FlashEndsWithTheStatesAsTheyWereOnEveryPath) {
  lights_testing::XvfbServer server;
  if (!server.Running()) GTEST_SKIP() << "Xvfb did not start";
  struct Ending {
    const char* what;
    std::string key;  // sent when not empty
    int signal_number;
    int exit_code;
  };
  const Ending endings[] = {
      {"a key",   "x",                  0,       0},
      {"Ctrl-C",  std::string(harness::keys::kCtrlC), 0, 128 + SIGINT},  // the terminal makes it SIGINT
      {"SIGTERM", "",                   SIGTERM, 128 + SIGTERM},
      {"SIGHUP",  "",                   SIGHUP,  128 + SIGHUP},
  };
  constexpr unsigned kCapsAndScroll = 0x40 | 0x10;
  for (const auto& ending : endings) {
    SCOPED_TRACE(ending.what);
    lights_testing::SetServerLocks(server.Display(), kCapsAndScroll);
    TerminalRun run(ProgramPath("v-light"), {"flash"}, WithDisplay(server.Display()));
    ASSERT_TRUE(FlashSeen(server.Display(), kCapsAndScroll));
    if (ending.signal_number) {
      run.Signal(ending.signal_number);
    } else {
      run.Send(ending.key);
    }
    EXPECT_EQ(run.WaitForExit(), ending.exit_code);
    EXPECT_EQ(lights_testing::ServerLocks(server.Display()), kCapsAndScroll);
    EXPECT_TRUE(run.TerminalCooked());
  }
}

// The terminal holds 25 rows of text and the cursor stands at the start of
// row 14 when v-light starts (run by a shell that drew them).
std::string FilledRow(int row) {
  return (row < 10 ? "0" : "") + std::to_string(row) + std::string(77, static_cast<char>('a' + row % 26));
}
// A simulated PC: its keyboard is the BIOS flag byte, so no notice says that
// the lights cannot be reached.
TerminalOptions OnAnXt() { return TerminalOptions{80, 25, {{"VANTOREL_MACHINE", "xt-cga"}}}; }

TerminalRun AfterAFilledScreen(const std::vector<std::string>& arguments, TerminalOptions options) {
  std::string fill;
  for (int row = 1; row <= 25; ++row) fill += FilledRow(row) + (row < 25 ? "\r\n" : "\x1b[14;1H");
  options.environment.emplace_back("FILL", fill);
  std::string command = "printf '%s' \"$FILL\"; exec '" + ProgramPath("v-light") + "'";
  for (const std::string& a : arguments) command += " " + a;
  return TerminalRun("/bin/sh", {"-c", command}, options);
}

// Narrower than 80 columns: the panel moves left until it fits, so that
// its labels and words stay on their rows; the help's lines of up to 79
// columns wrap as the terminal wraps them.
TEST(VLightTerminal, ANarrowTerminalGetsThePanelWhole) {
  TerminalOptions options = OnAnXt();
  options.columns = 60;
  {
    TerminalRun run(ProgramPath("v-light"), {"caps", "t"}, options);
    EXPECT_EQ(run.WaitForExit(), 0);
    EXPECT_EQ(run.Row(1).substr(0, 27), "Vantorel: Testing Caps Lock");
    EXPECT_EQ(run.Row(9), std::string(42, ' ') + " Caps Lock   : Off");
    EXPECT_EQ(run.Row(10), std::string(42, ' ') + " Num Lock    : Off");
    EXPECT_EQ(run.Row(11), std::string(42, ' ') + " Scroll Lock : Off");
    EXPECT_EQ(run.CursorPosition(), std::make_pair(1, 12));
  }
  TerminalRun run(ProgramPath("v-light"), {}, options);
  EXPECT_EQ(run.WaitForExit(), 2);
  std::string wrapped;
  for (int row = 1; row <= 25; ++row) wrapped += run.Row(row);
  EXPECT_NE(wrapped.find(" V-LIGHT Caps On     <=- Will turn Caps Lock on     (Short: V-LIGHT C 1)"), std::string::npos)
      << run.Text();
  EXPECT_NE(run.Text().find(" Caps Lock   : Off"), std::string::npos) << run.Text();
}

TEST(VLightTerminal, TheTestDrawsItsLinesAndThePanelRowsAndNothingElse) {
  TerminalRun run = AfterAFilledScreen({"n", "t"}, OnAnXt());
  EXPECT_EQ(run.WaitForExit(), 0);
  for (int row = 1; row <= 25; ++row) {
    std::string expected = FilledRow(row) + " ";
    if (row == 14) expected.replace(0, 26, "Vantorel: Testing Num Lock");
    if (row == 15) expected.replace(0, 22, "Returning errorlevel 0");
    if (row == 9) expected.replace(59, 18, " Caps Lock   : Off");
    if (row == 10) expected.replace(59, 18, " Num Lock    : Off");
    if (row == 11) expected.replace(59, 18, " Scroll Lock : Off");
    EXPECT_EQ(run.Row(row), expected) << "row " << row;
  }
  EXPECT_EQ(run.Foreground(75, 9), 0x0E);  // the state word in yellow
  EXPECT_EQ(run.Foreground(22, 15), 0x0F);
  EXPECT_EQ(run.CursorPosition(), std::make_pair(1, 17)) << "under the three lines, for the shell's prompt";
  EXPECT_TRUE(run.TerminalCooked());
}

TEST(VLightTerminal, TheFlashDrawsNothing) {
  TerminalRun run = AfterAFilledScreen({"flash"}, OnAnXt());
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  run.Send("q");
  EXPECT_EQ(run.WaitForExit(), 0);
  // Not even the key: it went back to the terminal's input unechoed.
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(run.Row(row), FilledRow(row) + " ") << "row " << row;
}

TEST(VLightTerminal, NoColorGivesTheHelpAndThePanelWithoutColours) {
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{}, std::vector<std::string>{"c", "t"}}) {
    SCOPED_TRACE(arguments.empty() ? "help" : "c t");
    TerminalOptions options = WithDisplay("");
    options.environment.emplace_back("NO_COLOR", "1");
    TerminalRun run(ProgramPath("v-light"), arguments, options);
    run.WaitForExit();
    ASSERT_NE(run.Text().find("Scroll Lock : Off"), std::string::npos) << run.Text();
    for (int row = 1; row <= 25; ++row) {
      for (int col = 1; col <= 80; ++col) EXPECT_EQ(run.Attribute(col, row), 0x07) << col << "," << row;
    }
    EXPECT_TRUE(run.Bold(75, 11)) << "the yellow word in bold";
  }
}

// The next program, after v-light's flash in a shell, reads a line: the
// key that ended the flash, then what is typed after it, shown as the
// bytes it got.
TerminalRun FlashThenRead(const TerminalOptions& options) {
  return TerminalRun("/bin/sh",
                     {"-c", "'" + ProgramPath("v-light") +
                                "' flash; echo flash-ended; IFS= read -r line; echo \"read $? [$line]\"; "
                                "printf '%s' \"$line\" | od -An -tx1"},
                     options);
}

TEST(VLightTerminal, TheKeyThatEndsTheFlashIsLeftForTheNextProgramUnechoed) {
  TerminalRun run = FlashThenRead(WithDisplay(""));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  run.Send("q");
  ASSERT_TRUE(run.WaitForText("flash-ended"));
  run.Send("\r");
  EXPECT_TRUE(run.WaitForText("read 0 [q]")) << run.Text();
  EXPECT_EQ(run.WaitForExit(), 0);
  // Not echoed when it went back: the only q on the screen is the one read.
  EXPECT_EQ(run.Text().find('q'), run.Text().find("[q]") + 1) << run.Text();
}

}  // namespace

namespace {

// Keys that a terminal sends as several bytes go back whole; the terminal's
// own special characters do not (a returned Ctrl-D would end the shell).
TEST(VLightTerminal, TheFlashKeyGoesBackAsTheBytesTyped) {
  struct Case {
    std::string key, bytes;
  };
  const Case cases[] = {
      {std::string(harness::keys::kUp), "1b 5b 41"},
      {"\u00e9", "c3 a9"},  // a UTF-8 character
      {"\x1bOP", "1b 4f 50"},  // F1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    TerminalRun run = FlashThenRead(OnAnXt());
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    run.Send(c.key);
    ASSERT_TRUE(run.WaitForText("flash-ended"));
    run.Send("\r");
    EXPECT_TRUE(run.WaitForText(" " + c.bytes + "\n", 2000)) << run.Text();
    EXPECT_EQ(run.WaitForExit(), 0);
    EXPECT_EQ(run.Text().find("^["), std::string::npos) << "not echoed: " << run.Text();
  }
  // The next program reads the terminal after v-light: a Ctrl-D handed back
  // would be the end of its input.
  TerminalRun run = FlashThenRead(OnAnXt());
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  run.Send("\x04");  // Ctrl-D
  ASSERT_TRUE(run.WaitForText("flash-ended"));
  run.Send("typed after\r");
  EXPECT_TRUE(run.WaitForText("read 0 [typed after]", 2000)) << run.Text();
  EXPECT_EQ(run.WaitForExit(), 0);
}

}  // namespace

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
  EXPECT_NE(run.Text().find("the lock states last for this run only"), std::string::npos)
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
    EXPECT_EQ(run.Text().find("This terminal has"), std::string::npos) << run.Text();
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

TEST(VLightTerminal, TheKeyThatEndsTheFlashIsLeftForTheNextProgram) {
  TerminalRun run(ProgramPath("v-light"), {"flash"}, WithDisplay(""));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  run.Send("q");
  EXPECT_EQ(run.WaitForExit(), 0);
  // Back in the terminal's input once it is cooked again: echoed there,
  // waiting for the shell.
  EXPECT_TRUE(run.WaitForText("q", 2000)) << run.Text();
}

}  // namespace

// The harness itself, on a plain shell command: text, colours, exit codes.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/harness/terminal_run.h"

namespace {

TEST(TerminalHarness, ReadsTextColoursAndTheExitCode) {
  harness::TerminalRun run("/bin/sh", {"-c", "printf 'plain \\033[1;33;44mcolour\\033[0m\\n'; read line; exit 3"});
  ASSERT_TRUE(run.WaitForText("plain colour"));
  EXPECT_EQ(run.Row(1).substr(0, 12), "plain colour");
  EXPECT_EQ(run.Attribute(1, 1), 0x07);
  EXPECT_EQ(run.Foreground(7, 1), 0x06);  // SGR 33 is the PC's brown
  EXPECT_EQ(run.Attribute(7, 1) & 0x70, 0x10);
  EXPECT_TRUE(run.TerminalCooked());
  run.Send("x\r");
  EXPECT_EQ(run.WaitForExit(), 3);
}

// The program's environment is the clean one of every test run, with a
// terminal's TERM, a UTF-8 locale and colours: nothing of this process's.
TEST(TerminalHarness, StartsTheProgramWithTheCleanEnvironment) {
  setenv("VANTOREL_MACHINE", "486-vga-sb", 1);
  harness::TerminalRun run("/usr/bin/env", {}, {.columns = 200, .rows = 25, .environment = {{"EXTRA", "1"}}});
  unsetenv("VANTOREL_MACHINE");
  ASSERT_EQ(run.WaitForExit(), 0);
  const std::string text = run.Text();
  for (const char* line : {"TERM=xterm-256color", "LC_ALL=C.UTF-8", "VANTOREL_SOUND=off", "EXTRA=1",
                           "HOME=/tmp/vantorel-home-"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
  }
  for (const char* name : {"VANTOREL_MACHINE=", "NO_COLOR=", "DISPLAY=", "VANTOREL_BIN="}) {
    EXPECT_EQ(text.find(name), std::string::npos) << name << " in\n" << text;
  }
}

}  // namespace

// The harness itself, on a plain shell command: text, colours, exit codes.
#include <gtest/gtest.h>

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

}  // namespace

// V-CFG on a terminal: the running line counter and CR LF line ends as a
// DOS console shows them, and no byte of a text acting as a terminal command.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "cfgtool/tests/vcfg_fixture.h"
#include "tests/harness/terminal_run.h"

namespace cfgtool::testing {
namespace {

using harness::ProgramPath;
using harness::TerminalOptions;
using harness::TerminalRun;

TEST_F(VcfgRun, OnATerminalAnEscapeSequenceInATextIsShownNotObeyed) {
  PutRecord("VANTOREL.CFG", MakeRecord());
  Put(Path("CONFIG.TXT"), "% one\r\nFoo \x1b[2J\x1b]0;pwned\x07\x1b[H\r\n% three\r\n");
  TerminalOptions options;
  options.environment = {{"LC_ALL", "C.UTF-8"}, {"NO_COLOR", "1"}};
  const std::string command = "cd '" + dir_.string() + "' && exec '" + ProgramPath("v-cfg") + "' I";
  TerminalRun run("/bin/sh", {"-c", command}, options);
  EXPECT_EQ(run.WaitForExit(), 1);
  // Nothing was cleared or moved: the banner still heads the screen.
  EXPECT_EQ(run.Row(2).substr(0, 7), " V-CFG ");
  EXPECT_NE(run.Text().find("Error in Line 2:\nFoo ←[2J←]0;pwned•←[H\n"), std::string::npos) << run.Text();
  // The counter is redrawn in place with backspaces, and lines end in CR LF
  // (which the terminal's output processing makes CR CR LF).
  EXPECT_NE(run.Output().find("\b\b\b\b   1\b\b\b\b   2\r\r\n"), std::string::npos);
  EXPECT_NE(run.Text().find("Importing : CONFIG.TXT     2\nError in Line 2:"), std::string::npos) << run.Text();
}

}  // namespace
}  // namespace cfgtool::testing

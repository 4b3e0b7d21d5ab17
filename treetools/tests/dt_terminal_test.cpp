#include <gtest/gtest.h>

#include <string>

#include "tests/harness/terminal_run.h"
#include "tests/support/temp_tree.h"

namespace treetools {
namespace {

using harness::ProgramPath;
using harness::TerminalRun;
using platform::testing::TempTree;

// A path that wraps on an 80-column terminal: its line shows the figures,
// then the whole path, wrapped cleanly over the next rows.
TEST(DtOnTerminal, ALongPathWrapsWithTheFiguresInFront) {
  TempTree t;
  std::string rel;
  while (t.DosRoot().size() + rel.size() < 150) rel += "\\directory-" + std::to_string(rel.size());
  std::string linux_rel = rel.substr(1);
  for (char& c : linux_rel) {
    if (c == '\\') c = '/';
  }
  for (size_t at = 0; at != std::string::npos;) {
    at = linux_rel.find('/', at + 1);
    t.Dir(linux_rel.substr(0, at));
  }
  t.File(linux_rel + "/f", 4321);
  const std::string deepest = t.DosRoot() + rel;
  ASSERT_GE(deepest.size(), 150u);

  TerminalRun run(ProgramPath("dt"), {t.Path(linux_rel)},
                  {.columns = 80, .rows = 25, .environment = {{"NO_COLOR", "1"}}});
  ASSERT_EQ(run.WaitForExit(), 0);
  const std::string line = "         4.321     1   " + deepest;
  int row = 1;
  while (row <= 25 && !run.Row(row).starts_with("         4.321     1   ")) ++row;
  ASSERT_LE(row, 23) << run.Text();
  EXPECT_EQ(run.Row(row) + run.Row(row + 1) + run.Row(row + 2).substr(0, line.size() - 160), line) << run.Text();
}

}  // namespace
}  // namespace treetools

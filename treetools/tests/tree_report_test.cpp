/*
 * Checks the two summary lines as exact text, column widths included, so a change in spacing,
 * grouping or rounding shows up here.
 */
#include "treetools/tree_report.h"

#include <gtest/gtest.h>

namespace treetools {
namespace {

TEST(SummaryLines, MegabyteFiguresAndSixtyFourBitTotals) {
  struct Case {
    TreeTotals totals;
    const char* figures;
  };
  // Each megabyte figure is cut, not rounded: 1024000 / 1048576 gives 0, and 5368709120 / 1024000,
  // about 5242.9, gives 5242.
  const Case cases[] = {
      {{1, 1, 1048576}, "     1.048.576     1   1 mb (1048k)   1 mb (1024k)   1 mb (1000k)"},
      {{1, 1, 1024000}, "     1.024.000     1   0 mb (1048k)   1 mb (1024k)   1 mb (1000k)"},
      {{1, 1, 1000000}, "     1.000.000     1   0 mb (1048k)   0 mb (1024k)   1 mb (1000k)"},
      {{1, 0, 0}, "             0     0   0 mb (1048k)   0 mb (1024k)   0 mb (1000k)"},
      // Beyond 32 bits: 5 GiB in 5 billion files.
      {{3, 5000000000, 5368709120}, " 5.368.709.120 ?0000   5120 mb (1048k)   5242 mb (1024k)   5368 mb (1000k)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SummaryLines(c.totals, "Searched", 0)[0], c.figures) << c.totals.bytes;
  }
}

TEST(SummaryLines, DirectoriesAndSeconds) {
  // 4294967297 is 2^32 + 1, which would print as 1 if cut to 32 bits.
  auto lines = SummaryLines({4294967297, 0, 0}, "Killed", 75);
  EXPECT_EQ(lines[1], "                       Killed 4294967297 directories in 75 seconds");
}

}  // namespace
}  // namespace treetools

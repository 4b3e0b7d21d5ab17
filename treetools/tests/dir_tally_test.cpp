#include <gtest/gtest.h>

#include <string>

#include "tests/support/temp_tree.h"
#include "treetools/tests/run_program.h"

namespace treetools {
namespace {

using platform::testing::TempTree;
using testing::RunOnTerminal;
using testing::RunProgram;
using testing::Utility;
using testing::WithoutSeconds;

// Through a pipe under LC_ALL=C: plain lines ending in LF, the box in its
// ASCII stand-ins.
const std::string kBar(77, '-');

std::string Header() {
  return "\n\nDIRTALLY, Another freeware internal VANTOREL utility\n"
         "Syntax: DT path   ( .  \\ , C:\\DOS , C:\\TOOLS\\UTILITY )\n"
         "\n\n+" + kBar + "+\n"
         "|      DirSize Files   Path" + std::string(51, ' ') + "|\n"
         "+" + kBar + "+\n";
}

// The line as it ends: the figures over the first of the 23 blanks.
std::string DirLine(const std::string& shown, const std::string& figures) {
  return figures + "   " + shown + "\n";
}

std::string DirectoriesCounted(const std::string& output) { return testing::NumberAfter(output, "Searched "); }

// Each directory has one subdirectory at most, so the order is fixed.
class DtWorkers : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { testing::SetWalkWorkers(GetParam()); }
  void TearDown() override { testing::SetWalkWorkers("4"); }
};

TEST_P(DtWorkers, ListsEachDirectoryWithItsOrdinaryFilesThenTheTotals) {
  TempTree outside, t;
  outside.File("big", 1 << 20);
  t.File("a.txt", 100);
  t.File("b.txt", 1500, 0444);  // read-only files count
  t.File(".hid", 50);           // hidden: not counted
  t.Fifo("pipe");               // system: not counted
  t.Link("link", outside.Root());  // a file of its own size, never walked
  t.Dir("sub");
  t.File("sub/c.txt", 2000000);
  t.Dir("sub/.hdir");  // hidden directories are listed
  t.File("sub/.hdir/d.txt", 7);
  t.Dir("sub/.hdir/empty");

  auto run = RunProgram(Utility("dt"), {t.Root()}, "", "/");
  EXPECT_EQ(run.exit_code, 0);
  const std::string root = t.DosRoot();
  ASSERT_EQ(outside.Root().size(), 25u);  // the link's size: 100 + 1500 + 25 = 1625
  const std::string expected =
      Header() +
      DirLine(root, "         1.625     3") +
      DirLine(root + "\\sub", "     2.000.000     1") +
      DirLine(root + "\\sub\\.hdir", "             7     1") +
      DirLine(root + "\\sub\\.hdir\\empty", "             0     0") +
      std::string(79, '-') + "\n" +
      "     2.001.632     5   1 mb (1048k)   1 mb (1024k)   2 mb (1000k)\n" +
      "                       Searched 4 directories in S seconds\n";
  EXPECT_EQ(WithoutSeconds(run.output), expected);
}

// Alone, and with reader threads.
INSTANTIATE_TEST_SUITE_P(WalkWorkers, DtWorkers, ::testing::Values("0", "4"));

TEST(Dt, TopPathForms) {
  TempTree t;
  t.Dir("sub");
  t.Dir("sub/inner");
  const std::string root = t.DosRoot();
  struct Case {
    std::vector<std::string> args;
    std::string first_line;
    std::string directories;
  };
  const Case cases[] = {
      {{}, root, "3"},
      {{"."}, root, "3"},
      {{"C:"}, root, "3"},
      {{"sub"}, root + "\\sub", "2"},
      {{"SUB\\"}, root + "\\sub", "2"},
      {{"sub/inner/.."}, root + "\\sub", "2"},
      {{"sub\\inner"}, root + "\\sub\\inner", "1"},
      {{"missing"}, root + "\\missing", "1"},
  };
  for (const Case& c : cases) {
    std::string what = c.args.empty() ? "(none)" : c.args[0];
    auto run = RunProgram(Utility("dt"), c.args, "", t.Root());
    EXPECT_EQ(run.exit_code, 0) << what;
    ASSERT_TRUE(run.output.starts_with(Header())) << what << "\n" << run.output;
    EXPECT_EQ(run.output.substr(Header().size() + 20, c.first_line.size() + 4), "   " + c.first_line + "\n")
        << what << "\n" << run.output;
    EXPECT_EQ(DirectoriesCounted(run.output), c.directories) << what;
  }
}

TEST(Dt, PathsLongerThan79CharactersAreListedWhole) {
  TempTree t;
  std::string rel = "a-directory-name-of-forty-characters-xxx";
  t.Dir(rel);
  rel += "/another-directory-name-of-forty-chars-x";
  t.Dir(rel);
  t.File(rel + "/file", 1234);
  auto run = RunProgram(Utility("dt"), {t.Root()}, "", "/");
  const std::string deepest = t.DosRoot() + "\\a-directory-name-of-forty-characters-xxx\\another-directory-name-of-forty-chars-x";
  EXPECT_NE(run.output.find(DirLine(deepest, "         1.234     1")), std::string::npos) << run.output;
}

TEST(Dt, UnreadableDirectoryShowsZeroAndTheWalkGoesOn) {
  TempTree t;
  chmod(t.Root().c_str(), 0755);
  t.Dir("closed");
  t.Dir("closed/inner");
  t.File("closed/x", 10);
  t.Dir("open");
  t.File("open/y", 5);
  chmod(t.Path("closed").c_str(), 0);
  auto run = RunProgram(Utility("dt"), {t.Root()}, "", "/", testing::RunAs::Nobody);
  EXPECT_NE(run.output.find(DirLine(t.DosRoot() + "\\open", "             5     1")), std::string::npos);
  EXPECT_NE(run.output.find(DirLine(t.DosRoot() + "\\closed", "             0     0")), std::string::npos);
  EXPECT_EQ(DirectoriesCounted(run.output), "3");
}

// The readahead keeps directories open; with few descriptors allowed it
// must still leave the walk enough to list every directory in full.
TEST(Dt, DirectoryNamesAreShownAsVisibleCharacters) {
  TempTree t;
  for (const auto& name : testing::NamesFromOutside()) t.Dir(name.on_disk);
  auto run = RunProgram("/usr/bin/env", {"LC_ALL=C.UTF-8", Utility("dt"), t.Root()}, "", "/");
  EXPECT_EQ(testing::FirstControlByte(run.output), -1) << run.output;
  for (const auto& name : testing::NamesFromOutside()) {
    EXPECT_NE(run.output.find("     0     0   " + t.DosRoot() + "\\" + name.shown + "\n"), std::string::npos)
        << name.shown << "\n" << run.output;
  }
}

TEST(Dt, FewOpenFilesAllowedStillListEveryDirectory) {
  TempTree t;
  for (int i = 0; i < 120; ++i) {
    std::string d = "d" + std::to_string(i);
    t.Dir(d);
    t.Dir(d + "/inner");
    t.File(d + "/inner/f", 10);
  }
  auto run = RunProgram("/usr/bin/prlimit", {"--nofile=40", Utility("dt"), t.Root()}, "", "/");
  EXPECT_EQ(DirectoriesCounted(run.output), "241");
  EXPECT_NE(run.output.find("         1.200   120   0 mb"), std::string::npos) << run.output.substr(0, 400);
}

TEST(Dt, KeyPressStopsTheWalk) {
  TempTree t;
  t.File("f", 10);
  t.Dir("sub");
  auto run = RunOnTerminal(Utility("dt"), {t.Root()}, "x", "/");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_NE(run.output.find(std::string(23, ' ') + t.DosRoot() + "\r             0     0"), std::string::npos);
  // The terminal turns each line end into CR CR LF.
  EXPECT_NE(run.output.find("\n    Terminated\r"), std::string::npos) << run.output;
  EXPECT_EQ(DirectoriesCounted(run.output), "1");
}

}  // namespace
}  // namespace treetools

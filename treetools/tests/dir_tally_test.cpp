#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/temp_tree.h"
#include "treetools/tests/walker_fixtures.h"

namespace treetools {
namespace {

using platform::testing::TempTree;
using support::RunOnTerminal;
using support::RunProgram;
using support::Utility;
using testing::Walkers;
using testing::WithoutSeconds;
using testing::WithWorkers;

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

// A directory's finished line: its figures, then its path from column 24.
std::string DirLine(const std::string& shown, const std::string& figures) {
  return figures + "   " + shown + "\n";
}

std::string DirectoriesCounted(const std::string& output) { return testing::NumberAfter(output, "Searched "); }

// A typed top as messages name it: "/" separating.
std::string NamedRootOf(std::string typed) {
  std::replace(typed.begin(), typed.end(), '\\', '/');
  return typed;
}

// Each directory has one subdirectory at most, so the order is fixed.
class DtWorkers : public ::testing::TestWithParam<const char*> {};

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

  auto run = RunProgram(Utility("dt"), {t.Root()}, "", "/", WithWorkers(GetParam()));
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

TEST(Dt, AWorkerCountThatIsNoNumberIsNamedOnceAndTheDefaultUsed) {
  TempTree t;
  auto run = RunProgram(Utility("dt"), {"."}, "", t.Root(), WithWorkers("abc"));
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_TRUE(run.errors.starts_with("dt: VANTOREL_WALK_WORKERS=abc is not a number in 0..64; using ")) << run.errors;
  EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
}

TEST(Dt, TopPathForms) {
  TempTree t;
  t.Dir("sub");
  t.Dir("sub/inner");
  const std::string root = t.DosRoot();
  struct Case {
    std::vector<std::string> args;
    std::string first_line;
    std::string directories;
    int exit_code = 0;
  };
  const Case cases[] = {
      {{}, root, "3"},
      {{""}, root, "3"},  // an empty path is the current directory too
      {{"."}, root, "3"},
      {{"C:"}, root, "3"},
      {{"sub"}, root + "\\sub", "2"},
      {{"SUB\\"}, root + "\\sub", "2"},
      {{"sub/inner/.."}, root + "\\sub", "2"},
      {{"sub\\inner"}, root + "\\sub\\inner", "1"},
      {{"missing"}, root + "\\missing", "1", 1},  // listed with 0 and 0, and named
  };
  for (const Case& c : cases) {
    std::string what = c.args.empty() ? "(none)" : c.args[0];
    auto run = RunProgram(Utility("dt"), c.args, "", t.Root(), Walkers());
    EXPECT_EQ(run.exit_code, c.exit_code) << what;
    ASSERT_TRUE(run.output.starts_with(Header())) << what;
    const std::string first = run.output.substr(Header().size(), 20 + 3 + c.first_line.size() + 1);
    EXPECT_EQ(first.substr(20), "   " + c.first_line + "\n") << what;
    EXPECT_EQ(DirectoriesCounted(run.output), c.directories) << what;
  }
}

// A link named as the top is followed, as du -H does; links inside never are.
TEST(Dt, ATopThatIsALinkIsFollowed) {
  TempTree t, target;
  target.File("f", 300);
  target.Dir("sub");
  target.Link("sub/back", target.Root());
  t.Link("top", target.Root());
  for (const std::string& named : {t.Path("top"), t.Path("top") + "/"}) {
    auto run = RunProgram(Utility("dt"), {named}, "", "/", Walkers());
    EXPECT_NE(run.output.find(DirLine(t.DosRoot() + "\\top", "           300     1")), std::string::npos)
        << named << "\n" << run.output;
    EXPECT_EQ(DirectoriesCounted(run.output), "2") << named;
  }
}

// Long paths come whole and on one line, figures first: no carriage return
// in the middle of a line that a terminal would wrap.
TEST(Dt, PathsLongerThan79CharactersAreListedWhole) {
  TempTree t;
  std::string rel = "a-directory-name-of-forty-characters-xxx";
  t.Dir(rel);
  rel += "/another-directory-name-of-forty-chars-x";
  t.Dir(rel);
  t.File(rel + "/file", 1234);
  auto run = RunProgram(Utility("dt"), {t.Root()}, "", "/", Walkers());
  const std::string deepest =
      t.DosRoot() + "\\a-directory-name-of-forty-characters-xxx\\another-directory-name-of-forty-chars-x";
  EXPECT_NE(run.output.find("\n" + DirLine(deepest, "         1.234     1")), std::string::npos) << run.output;
}

// What cannot be read shows as 0 (a folder nobody may open) or counts
// with 0 bytes (files in a folder nobody may search: their names are read,
// their sizes not); each is named with its reason, the walk goes on, and
// the run exits 1.
TEST(Dt, WhatCannotBeReadIsNamedAndTheWalkGoesOn) {
  TempTree t;
  chmod(t.Root().c_str(), 0755);
  t.Dir("closed");
  t.Dir("closed/inner");
  t.File("closed/x", 10);
  t.Dir("open");
  t.File("open/y", 5);
  t.Dir("unsearchable");
  t.File("unsearchable/a", 10);
  t.File("unsearchable/b", 20);
  t.Dir("unsearchable/sub");
  chmod(t.Path("closed").c_str(), 0);
  chmod(t.Path("unsearchable").c_str(), 0444);
  auto run = RunProgram(Utility("dt"), {t.Root()}, "", "/", WithWorkers("4", support::RunAs::Nobody));
  if (!run.not_run.empty()) GTEST_SKIP() << run.not_run;
  EXPECT_NE(run.output.find(DirLine(t.DosRoot() + "\\open", "             5     1")), std::string::npos);
  EXPECT_NE(run.output.find(DirLine(t.DosRoot() + "\\closed", "             0     0")), std::string::npos);
  EXPECT_NE(run.output.find(DirLine(t.DosRoot() + "\\unsearchable", "             0     2")), std::string::npos)
      << run.output;
  EXPECT_EQ(DirectoriesCounted(run.output), "5");
  std::vector<std::string> lines = testing::Lines(run.errors);
  std::sort(lines.begin(), lines.end());
  const std::string named = "dt: cannot read " + t.Root();
  EXPECT_EQ(lines, (std::vector<std::string>{named + "/closed: Permission denied",
                                             named + "/unsearchable/a: Permission denied",
                                             named + "/unsearchable/b: Permission denied",
                                             named + "/unsearchable/sub: Permission denied"}));
  EXPECT_EQ(run.exit_code, 1);
  chmod(t.Path("closed").c_str(), 0755);
  chmod(t.Path("unsearchable").c_str(), 0755);
}

// More failures than are named: twenty lines, then how many more.
TEST(Dt, ManyFailuresAreNamedUpToTwentyThenCounted) {
  TempTree t;
  chmod(t.Root().c_str(), 0755);
  for (int i = 0; i < 25; ++i) t.Dir("closed" + std::to_string(i), 0);
  auto run = RunProgram(Utility("dt"), {t.Root()}, "", "/", WithWorkers("4", support::RunAs::Nobody));
  if (!run.not_run.empty()) GTEST_SKIP() << run.not_run;
  std::vector<std::string> lines = testing::Lines(run.errors);
  ASSERT_EQ(lines.size(), 21u) << run.errors;
  for (size_t i = 0; i < 20; ++i) EXPECT_TRUE(lines[i].starts_with("dt: cannot read " + t.Path("closed"))) << lines[i];
  EXPECT_EQ(lines[20], "dt: 5 more entries not read");
  EXPECT_EQ(run.exit_code, 1);
}

// A top that is not there, or no folder: its line shows 0 and 0 as
// always, and it is named as typed.
TEST(Dt, ATopThatCannotBeReadIsNamed) {
  TempTree t;
  t.File("file", 3);
  struct Case {
    std::string typed, reason;
  };
  const Case cases[] = {
      {"missing", "No such file or directory"},
      {"file", "Not a directory"},
      {"missing\\below", "No such file or directory"},
  };
  for (const Case& c : cases) {
    auto run = RunProgram(Utility("dt"), {c.typed}, "", t.Root(), Walkers());
    EXPECT_EQ(run.errors, "dt: cannot read " + NamedRootOf(c.typed) + ": " + c.reason + "\n") << c.typed;
    EXPECT_EQ(run.exit_code, 1) << c.typed;
    EXPECT_EQ(DirectoriesCounted(run.output), "1") << c.typed;
  }
}

// A file system mounted inside the tree counts as an empty directory.
TEST(Dt, AFileSystemMountedInsideCountsAsEmpty) {
  TempTree t;
  t.File("f", 100);
  t.Dir("mnt");
  testing::ScopedMount mounted(t.Path("mnt"));
  if (!mounted.ok()) GTEST_SKIP() << "mounting a tmpfs is not allowed here";
  t.File("mnt/big", 5000);
  t.Dir("mnt/dir");
  auto run = RunProgram(Utility("dt"), {t.Root()}, "", "/", Walkers());
  EXPECT_NE(run.output.find(DirLine(t.DosRoot() + "\\mnt", "             0     0")), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("mnt\\dir"), std::string::npos);
  EXPECT_EQ(DirectoriesCounted(run.output), "2");
  EXPECT_NE(run.output.find("           100     1   0 mb"), std::string::npos);
}

TEST(Dt, DirectoryNamesAreShownAsVisibleCharacters) {
  TempTree t;
  for (const auto& name : testing::NamesFromOutside()) t.Dir(name.on_disk);
  auto run = RunProgram("/usr/bin/env", {"LC_ALL=C.UTF-8", Utility("dt"), t.Root()}, "", "/", Walkers());
  EXPECT_EQ(testing::FirstControlByte(run.output), -1) << run.output;
  for (const auto& name : testing::NamesFromOutside()) {
    EXPECT_NE(run.output.find("     0     0   " + t.DosRoot() + "\\" + name.shown + "\n"), std::string::npos)
        << name.shown << "\n" << run.output;
  }
}

// The readahead keeps directories open; with few descriptors allowed, and
// many workers wanting them, the walk still lists every directory in full:
// it waits for descriptors, never skips.
TEST(Dt, FewOpenFilesAllowedStillListEveryDirectory) {
  TempTree t;
  for (int i = 0; i < 120; ++i) {
    std::string d = "d" + std::to_string(i);
    t.Dir(d);
    t.Dir(d + "/inner");
    t.File(d + "/inner/f", 10);
  }
  struct Case {
    const char* nofile;
    const char* workers;
  };
  for (const Case& c : {Case{"--nofile=40", "4"}, Case{"--nofile=16", "14"}, Case{"--nofile=11", "30"}}) {
    auto run = RunProgram("/usr/bin/prlimit", {c.nofile, Utility("dt"), t.Root()}, "", "/", WithWorkers(c.workers));
    EXPECT_EQ(DirectoriesCounted(run.output), "241") << c.nofile;
    EXPECT_NE(run.output.find("         1.200   120   0 mb"), std::string::npos) << c.nofile << run.output.substr(0, 400);
    EXPECT_EQ(run.errors, "") << c.nofile;
    EXPECT_EQ(run.exit_code, 0) << c.nofile;
  }
}

// A helper thread or memory that cannot be had (a process limit, a limit
// on the address space) means fewer workers, down to none, never an abort.
TEST(Dt, NoThreadsOrLittleMemoryMeanFewerWorkers) {
  TempTree t;
  chmod(t.Root().c_str(), 0755);
  for (int i = 0; i < 300; ++i) {
    t.Dir("d" + std::to_string(i));
    for (int f = 0; f < 5; ++f) t.File("d" + std::to_string(i) + "/f" + std::to_string(f), 2);
  }
  std::string why;
  const std::string reachable = support::ReachableCopy(Utility("dt"), &why);
  if (reachable.empty()) GTEST_SKIP() << why;
  const std::string dt = support::ShellQuoted(reachable) + " " + support::ShellQuoted(t.Root());
  for (const std::string& line : testing::UnderScarceResources(dt)) {
    auto run = support::RunShell(line, "/", WithWorkers("30", support::RunAs::Nobody));
    if (!run.not_run.empty()) GTEST_SKIP() << run.not_run;
    EXPECT_EQ(run.exit_code, 0) << line << "\n" << run.errors;
    EXPECT_EQ(DirectoriesCounted(run.output), "301") << line;
    EXPECT_NE(run.output.find("         3.000  1500   0 mb"), std::string::npos) << line;
  }
}

// Deeper than the descriptors allowed and than the path limit.
TEST(Dt, ATreeDeeperThanTheDescriptorsAllowedIsListedInFull) {
  TempTree t;
  const std::string deepest = testing::MakeChain(t.Root(), std::vector<std::string>(3000, "d"));
  ASSERT_FALSE(deepest.empty());
  auto run = RunProgram("/usr/bin/prlimit", {"--nofile=256:256", Utility("dt"), t.Root()}, "", "/", Walkers());
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(DirectoriesCounted(run.output), "3001");
  testing::RemoveDeepTree(t.Path("d"));
}

// The working directory's path is longer than the system's path limit.
TEST(Dt, AWorkingDirectoryBeyondThePathLimitIsNoObstacle) {
  TempTree t;
  std::vector<std::string> names(26, std::string(200, 'x'));
  names.push_back("inner");
  const std::string inner = testing::MakeChain(t.Root(), names);
  ASSERT_FALSE(inner.empty());
  int fd = open(t.Root().c_str(), O_RDONLY | O_DIRECTORY);
  for (const std::string& name : names) {
    int next = openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY);
    close(fd);
    fd = next;
  }
  ASSERT_GE(fd, 0);
  int file = openat(fd, "f", O_WRONLY | O_CREAT, 0644);
  ASSERT_EQ(ftruncate(file, 4321), 0);
  close(file);
  close(fd);

  const std::string here = inner.substr(0, inner.size() - std::string("/inner").size());
  ASSERT_GT(here.size(), 5000u);
  auto run = RunProgram(Utility("dt"), {"inner"}, "", here, Walkers());
  EXPECT_NE(run.output.find("         4.321     1   0 mb"), std::string::npos) << run.output.substr(0, 400);
  testing::RemoveDeepTree(t.Path(names[0]));
}

TEST(Dt, KeyPressStopsTheWalk) {
  TempTree t;
  t.File("f", 10);
  t.Dir("sub");
  auto run = RunOnTerminal(Utility("dt"), {t.Root()}, "x", "/", Walkers());
  EXPECT_EQ(run.exit_code, 0);
  // The terminal turns each line end into CR CR LF.
  EXPECT_NE(run.output.find("             0     0   " + t.DosRoot() + "\r\r\n"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("\n    Terminated\r"), std::string::npos) << run.output;
  EXPECT_EQ(DirectoriesCounted(run.output), "1");
}

// Ctrl-C in the middle of a walk: the terminal gets its own colours back
// before the program ends.
TEST(Dt, CtrlCPutsTheTerminalsColoursBack) {
  TempTree t;
  for (int i = 0; i < 1500; ++i) t.Dir("directory-" + std::to_string(i));
  support::RunOptions options = Walkers();
  options.colour = true;
  options.interrupt_after = "DirSize";
  auto run = RunOnTerminal(Utility("dt"), {t.Root()}, "", "/", options);
  ASSERT_EQ(run.exit_code, 128 + SIGINT) << "the walk ended before Ctrl-C";
  const size_t last_colour = run.output.rfind("\x1b[0;");
  ASSERT_NE(last_colour, std::string::npos);
  EXPECT_NE(run.output.find("\x1b[0m", last_colour), std::string::npos);
}

}  // namespace
}  // namespace treetools

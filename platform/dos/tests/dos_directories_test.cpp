/*
 * Exercises the expansion of typed paths, the splitting of Linux paths and the DOS form of names
 * on disk. The expansion tests build folders in a temporary tree, make it the current directory
 * and compare the DOS and Linux forms of the result. The current directory belongs to the whole
 * process, so they save it before the change and return to it afterwards.
 */
#include "platform/dos/dos_directories.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/dos/dos_files.h"
#include "tests/support/temp_tree.h"

namespace platform {
namespace {

using testing::TempTree;

TEST(ExpandPath, ResolvesAgainstTheCurrentDirectoryLikeDos) {
  TempTree t;
  t.Dir("Sub");
  t.Dir("both");
  t.Dir("Both");
  t.Dir("BOTH");
  char saved[4096];
  ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
  ASSERT_EQ(chdir(t.Root().c_str()), 0);
  const std::string root = t.DosRoot();
  struct Case {
    std::string typed, dos;
  };
  // An empty name, a dot and a bare drive letter all mean the current directory. A leading
  // backslash starts at the root, and .. at the root stays there.
  const Case cases[] = {
      {"", root},
      {".", root},
      {"C:", root},
      {"c:.\\", root},
      {"sub", root + "\\Sub"},            // case-insensitive match
      {"SUB\\..\\Sub/", root + "\\Sub"},  // both separators, ".." lexical
      {"Both", root + "\\Both"},          // an exact match wins
      {"bOTh", root + "\\bOTh"},          // several, none exact: none (kept as typed)
      {"new\\x", root + "\\new\\x"},
      {"\\", "C:\\"},
      {"C:\\..\\..", "C:\\"},
      {t.Root(), root},
  };
  for (const Case& c : cases) {
    auto path = ExpandPath(c.typed);
    ASSERT_TRUE(path) << c.typed;
    EXPECT_EQ(path->dos, c.dos) << c.typed;
  }
  // The Linux form carries the spelling on disk, Sub, not the one typed.
  EXPECT_EQ(ExpandPath("sub")->linux, t.Root() + "/Sub");
  // The folder that v-dp removes is named exactly: another case is not it.
  EXPECT_FALSE(ExpandPath("SUB", nullptr, NameRule::Exact)->found);
  EXPECT_TRUE(ExpandPath("Sub", nullptr, NameRule::Exact)->found);
  EXPECT_FALSE(ExpandPath("missing", nullptr, NameRule::Exact)->found);
  ASSERT_EQ(chdir(saved), 0);
}

// A folder named foo\bar and a folder bar inside foo exist side by side, and the separator typed
// decides between them. The quotes keep their DOS forms apart, which would otherwise both end in
// foo\bar.
TEST(ExpandPath, ANameHoldingABackslashIsShownQuoted) {
  TempTree t;
  t.Dir("foo\\bar");
  t.Dir("foo");
  t.Dir("foo/bar");
  char saved[4096];
  ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
  ASSERT_EQ(chdir(t.Root().c_str()), 0);
  const auto literal = ExpandPath("foo\\bar", nullptr, NameRule::Exact);
  const auto nested = ExpandPath("foo/bar", nullptr, NameRule::Exact);
  // Changed back before the assertions, so that a failure below does not leave later tests in this
  // tree.
  ASSERT_EQ(chdir(saved), 0);
  ASSERT_TRUE(literal && nested);
  EXPECT_EQ(literal->linux, t.Root() + "/foo\\bar");
  EXPECT_EQ(literal->dos, t.DosRoot() + "\\\"foo\\bar\"");
  EXPECT_EQ(nested->linux, t.Root() + "/foo/bar");
  EXPECT_EQ(nested->dos, t.DosRoot() + "\\foo\\bar");
}

// Leading, doubled and trailing slashes make empty names, which are dropped. Dots and blanks are
// names like others and stay as they are.
TEST(SplitLinuxPath, LeavesOutEmptyNamesOnly) {
  struct Case {
    const char* path;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"", {}},     {"/", {}},                  {"//", {}},             {"/a//b/", {"a", "b"}},
      {"a", {"a"}}, {"./a/.", {".", "a", "."}}, {"..//x", {"..", "x"}}, {"/ a/b c", {" a", "b c"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitLinuxPath(c.path), c.names) << c.path;
}

// The second and fourth rows give the same DOS name from different bytes on disk, so a DOS name
// alone does not identify its file.
TEST(DosName, CodePage437WhereTheNameConvertsElseItsBytes) {
  struct Case {
    std::string on_disk, dos;
  };
  const Case cases[] = {
      {"plain.txt", "plain.txt"},
      {"\xC3\xA4rger", "\x84rger"},           // "ärger": UTF-8 that code page 437 holds
      {"\xE2\x82\xAC.txt", "\xE2\x82\xAC.txt"},  // "€" is not there: the bytes stay
      {"\x84rger", "\x84rger"},                // no UTF-8: the bytes stay
  };
  for (const Case& c : cases) EXPECT_EQ(DosName(c.on_disk), c.dos) << c.on_disk;
}

}  // namespace
}  // namespace platform

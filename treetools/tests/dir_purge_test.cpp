#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "tests/support/notice_lines.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_tree.h"
#include "treetools/tests/walker_fixtures.h"

namespace treetools {
namespace {

using platform::testing::TempTree;
using support::RunAs;
using support::RunOnTerminal;
using support::RunProgram;
using support::Utility;
using testing::Lines;
using testing::Walkers;
using testing::WithoutSeconds;
using testing::WithWorkers;

// Through a pipe under LC_ALL=C: plain lines ending in LF, the rule in
// ASCII stand-ins.
const std::string kBanner = "\n\nDIRPURGE, Another freeware internal VANTOREL utility\n";
const std::string kRule = std::string(79, '-') + "\n";
// Has no line end: the reply comes from the input and is not echoed, so output that stops at the
// question ends with exactly this text.
const std::string kQuestion = "Maybe it's a special branch, are you sure you want to KILL (y/n): ";

std::string DirectoriesKilled(const std::string& output) { return testing::NumberAfter(output, "Killed "); }

// The tree to kill lives in `scratch`/tree, beside a file that must survive.
struct Scene {
  // Only the scratch directory exists at first; each test makes `tree` itself, as a directory or a
  // link.
  TempTree scratch;
  std::string Top() const { return scratch.Path("tree"); }
  // Without a trailing backslash, as the walk's lines show it; the question and "Path not found"
  // add one, so their expectations append it.
  std::string DosTop() const { return scratch.DosRoot() + "\\tree"; }
};

// The parameter is the worker count, as text. gtest pairs tests with their parameters at start-up,
// so a TEST_P may also stand below the instantiation, as one further down does.
class VDpWorkers : public ::testing::TestWithParam<const char*> {};

TEST_P(VDpWorkers, RemovesEveryKindOfEntryAndNothingOutside) {
  Scene s;
  TempTree outside;
  outside.Dir("dir");
  outside.File("dir/keep", 10);
  // Mode 0444 is what the check after the run looks for: clearing the read-only bit through a link
  // or a hard link would change these files too.
  outside.File("file", 20, 0444);
  outside.File("shared", 30, 0444);
  const TempTree& t = s.scratch;
  // Lies exactly where `tree/..\victim` would lead if the backslash in that name were taken as a
  // separator.
  t.File("victim", 3);
  t.Dir("tree");
  t.File("tree/plain", 1000);
  t.File("tree/ro", 24, 0444);
  t.File("tree/.hidden", 100);
  t.Fifo("tree/pipe");
  t.File("tree/..\\victim", 1);  // a name, not a way out
  t.Link("tree/dirlink", outside.Path("dir"));
  t.Link("tree/filelink", outside.Path("file"));
  // Both names share one inode, so the remover may take this name away but must not change the
  // file's mode on the way.
  ASSERT_EQ(link(outside.Path("shared").c_str(), t.Path("tree/hardlink").c_str()), 0);
  t.Dir("tree/sub", 0555);  // a read-only directory is emptied too
  t.File("tree/sub/inner", 2000000);
  t.Dir("tree/sub/.deep");

  auto run = RunProgram(Utility("v-dp"), {s.Top(), "DO_NOT_ASK"}, "", "/", WithWorkers(GetParam()));
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.errors, "");
  EXPECT_FALSE(t.Exists("tree"));
  EXPECT_TRUE(t.Exists("victim"));
  EXPECT_TRUE(outside.Exists("dir/keep"));
  for (const char* kept : {"file", "shared"}) {
    struct stat st;
    ASSERT_EQ(stat(outside.Path(kept).c_str(), &st), 0) << kept;
    EXPECT_EQ(st.st_mode & 0777, 0444u) << kept << " keeps its mode: a link's target, a hard link's other name";
  }

  // Bytes: 1000 + 24 + 100 + 1 + 30 + the links' own sizes + 2000000.
  const uint64_t bytes = 2001155 + outside.Path("dir").size() + outside.Path("file").size();
  // A symbolic link's size is the length of its target path, so the total depends on how long the
  // temporary paths are. This pins them at 59 characters together, which the literal 2.001.214
  // below relies on; a change in the naming of temporary directories fails here first.
  ASSERT_EQ(bytes, 2001155u + 59u);
  // Nine files: the pipe, both links and the hard link count as well as the five regular files.
  // The megabytes are cut off, not rounded: 2001214 / 1048576 is 1.9 and shows as 1.
  EXPECT_EQ(WithoutSeconds(run.output),
            kBanner + kRule + s.DosTop() + "\n" + s.DosTop() + "\\sub\n" + s.DosTop() + "\\sub\\.deep\n" +
                kRule + "     2.001.214     9   1 mb (1048k)   1 mb (1024k)   2 mb (1000k)\n" +
                "                       Killed 3 directories in S seconds\n");
}

// Alone, and with reader and deleter threads.
INSTANTIATE_TEST_SUITE_P(WalkWorkers, VDpWorkers, ::testing::Values("0", "4"));

TEST(VDp, AsksUnlessToldNotToAndGoesOnOnlyAfterYes) {
  struct Case {
    std::vector<std::string> extra;
    std::string reply;
    bool asked, killed;
  };
  const Case cases[] = {
      {{}, "y\n", true, true},
      {{}, "yes\n", true, true},
      {{}, "Y\n", true, true},
      {{}, "n\n", true, false},
      {{}, "\n", true, false},
      {{}, "J\n", true, false},
      {{}, "", true, false},
      {{"do_not_ask"}, "", false, true},
      {{"DO_NOT_ASK"}, "", false, true},
      {{"maybe"}, "n\n", true, false},
  };
  for (const Case& c : cases) {
    Scene s;
    s.scratch.Dir("tree");
    s.scratch.File("tree/f", 5);
    std::vector<std::string> args{s.Top()};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    auto run = RunProgram(Utility("v-dp"), args, c.reply, "/", Walkers());
    const std::string what = (c.extra.empty() ? "" : c.extra[0]) + " reply " + c.reply;
    EXPECT_EQ(run.exit_code, 0) << what;
    EXPECT_EQ(s.scratch.Exists("tree"), !c.killed) << what;
    // Off a terminal the answer is written after the question, ending its line.
    const std::string answered = s.DosTop() + "\\\n" + kQuestion + c.reply.substr(0, c.reply.find('\n')) + "\n";
    EXPECT_EQ(run.output.find(answered) != std::string::npos, c.asked) << what << run.output;
    if (!c.killed) {
      EXPECT_EQ(run.output, kBanner + answered) << what;
    }
  }
}

TEST(VDp, SyntaxMissingPathAndTheRoot) {
  auto syntax = RunProgram(Utility("v-dp"), {}, "", "/", Walkers());
  EXPECT_EQ(syntax.exit_code, 0);
  EXPECT_EQ(syntax.output, kBanner + "\n\nDirpurge syntax:   V-DP path-to-kill  [DO_NOT_ASK]\n");

  TempTree t;
  auto missing = RunProgram(Utility("v-dp"), {"missing", "DO_NOT_ASK"}, "", t.Root(), Walkers());
  EXPECT_EQ(missing.output, kBanner + "Path not found: " + t.DosRoot() + "\\missing\\\n");

  // Asked for the root, the remover stops before its question; should that
  // ever break, the reply "n" still keeps everything. The root is still
  // there: exit code 1.
  for (const char* root : {"/", "C:\\", "\\", "//"}) {
    auto refused = RunProgram(Utility("v-dp"), {root}, "n\n", t.Root(), Walkers());
    EXPECT_EQ(refused.output, kBanner + "The root directory is never killed: C:\\\n") << root;
    EXPECT_EQ(refused.exit_code, 1) << root;
  }
}

TEST(VDp, AnEmptyPathOrAnotherCaseRemovesNothing) {
  // A script's unset variable, and a name that matches only ignoring case.
  TempTree t;
  t.Dir("Build");
  t.File("Build/keep", 1);
  t.File("here", 1);
  struct Case {
    std::string path, shown;
    int exit_code;
  };
  // Nothing by that name is there: exit code 0; the empty name is refused: 1.
  const Case cases[] = {
      {"", "", 1}, {"build", t.DosRoot() + "\\build\\", 0}, {"BUILD\\", t.DosRoot() + "\\BUILD\\", 0}};
  for (const Case& c : cases) {
    auto run = RunProgram(Utility("v-dp"), {c.path, "DO_NOT_ASK"}, "", t.Root(), Walkers());
    EXPECT_EQ(run.exit_code, c.exit_code) << c.path;
    EXPECT_EQ(run.output, kBanner + "Path not found: " + c.shown + "\n") << c.path;
  }
  EXPECT_TRUE(t.Exists("Build/keep"));
  EXPECT_TRUE(t.Exists("here"));
}

// The question names the tree as it is on disk, so that the user can check
// what is about to be removed; every name of the walk is shown safely.
TEST(VDp, NamesAreShownAsVisibleCharactersAlsoInTheQuestion) {
  for (const auto& name : testing::NamesFromOutside()) {
    TempTree t;
    t.Dir(name.on_disk);
    t.Dir(name.on_disk + "/" + name.on_disk);
    auto asked =
        RunProgram("/usr/bin/env", {"LC_ALL=C.UTF-8", Utility("v-dp"), t.Path(name.on_disk)}, "n\n", "/", Walkers());
    EXPECT_EQ(testing::FirstControlByte(asked.output), -1) << asked.output;
    EXPECT_TRUE(asked.output.ends_with(t.DosRoot() + "\\" + name.shown + "\\\n" + kQuestion + "n\n")) << asked.output;
    EXPECT_TRUE(t.Exists(name.on_disk));

    auto killed = RunProgram("/usr/bin/env", {"LC_ALL=C.UTF-8", Utility("v-dp"), t.Path(name.on_disk), "DO_NOT_ASK"},
                             "", "/", Walkers());
    EXPECT_EQ(testing::FirstControlByte(killed.output), -1) << killed.output;
    const std::string top = t.DosRoot() + "\\" + name.shown;
    EXPECT_NE(killed.output.find("\n" + top + "\n" + top + "\\" + name.shown + "\n"), std::string::npos)
        << killed.output;
    EXPECT_FALSE(t.Exists(name.on_disk));
  }
}

// A folder whose name holds "\" is the one named when it is typed as it is,
// beside a folder that the DOS reading of the same name would find; the
// question tells the two apart.
TEST(VDp, ANameOnDiskAsTypedIsRemovedNotItsDosReading) {
  TempTree t;
  t.Dir("foo\\bar");
  t.File("foo\\bar/in", 1);
  t.Dir("foo");
  t.Dir("foo/bar");
  t.File("foo/bar/keep", 1);
  auto asked = RunProgram(Utility("v-dp"), {"foo\\bar"}, "n\n", t.Root(), Walkers());
  EXPECT_EQ(asked.output, kBanner + t.DosRoot() + "\\\"foo\\bar\"\\\n" + kQuestion + "n\n");
  auto other = RunProgram(Utility("v-dp"), {"foo/bar"}, "n\n", t.Root(), Walkers());
  EXPECT_EQ(other.output, kBanner + t.DosRoot() + "\\foo\\bar\\\n" + kQuestion + "n\n");

  auto run = RunProgram(Utility("v-dp"), {"foo\\bar", "DO_NOT_ASK"}, "", t.Root(), Walkers());
  EXPECT_EQ(run.exit_code, 0) << run.output << run.errors;
  EXPECT_FALSE(t.Exists("foo\\bar"));
  EXPECT_TRUE(t.Exists("foo/bar/keep"));
}

TEST(VDp, ATopThatIsALinkIsNotFollowed) {
  Scene s;
  TempTree target;
  target.File("keep", 1);
  s.scratch.Link("tree", target.Root());
  // Something is there, and it is no folder to walk: named, exit code 1.
  for (const std::string& named : {s.Top(), s.Top() + "/"}) {
    auto run = RunProgram(Utility("v-dp"), {named, "DO_NOT_ASK"}, "", "/", Walkers());
    EXPECT_EQ(run.output, kBanner) << named;
    EXPECT_EQ(run.errors, "v-dp: cannot read " + s.Top() + ": Not a directory\n") << named;
    EXPECT_EQ(run.exit_code, 1) << named;
  }
  EXPECT_TRUE(target.Exists("keep"));
  EXPECT_TRUE(s.scratch.Exists("tree"));
}

// As rm does: a top whose last part is "." or ".." (or the current folder
// as "C:") is another name for a folder it would not say; refused in one
// line, exit code 1, nothing removed.
TEST(VDp, ATopEndingInDotOrDotDotIsRefused) {
  Scene s;
  s.scratch.Dir("tree");
  s.scratch.Dir("tree/sub");
  s.scratch.File("tree/sub/f", 1);
  for (const char* typed : {".", "..", "./", "sub/.", "sub/..", "sub\\..\\", "C:", "C:.", "\\..", "/tmp/.."}) {
    auto run = RunProgram(Utility("v-dp"), {typed, "DO_NOT_ASK"}, "", s.Top(), Walkers());
    EXPECT_EQ(run.output, kBanner) << typed;
    EXPECT_EQ(run.errors, std::string("v-dp: refusing to kill '.' or '..': ") + typed + "\n") << typed;
    EXPECT_EQ(run.exit_code, 1) << typed;
    EXPECT_TRUE(s.scratch.Exists("tree/sub/f")) << typed;
  }
}

// A folder that is there but cannot be read is named with the reason, not
// taken for one that is not there; it stays, and the exit code says so.
TEST(VDp, AFolderThatCannotBeReadIsNamedWithItsReason) {
  for (const mode_t mode : {0000, 0100, 0200}) {
    Scene s;
    chmod(s.scratch.Root().c_str(), 0777);
    s.scratch.Dir("tree", mode);
    ASSERT_EQ(chown(s.Top().c_str(), 65534, 65534), 0);
    auto run = RunProgram(Utility("v-dp"), {s.Top(), "DO_NOT_ASK"}, "", "/", WithWorkers("4", RunAs::Nobody));
    if (!run.not_run.empty()) GTEST_SKIP() << run.not_run;
    EXPECT_EQ(run.output, kBanner) << std::oct << mode;
    EXPECT_EQ(run.errors, "v-dp: cannot read " + s.Top() + ": Permission denied\n") << std::oct << mode;
    EXPECT_EQ(run.exit_code, 1) << std::oct << mode;
    EXPECT_TRUE(s.scratch.Exists("tree")) << std::oct << mode;
  }
}

// ".." after a link is the parent of the link's target, as the kernel
// resolves it: what goes is what the path leads to, and what is shown.
TEST(VDp, DotDotAfterALinkIsTheParentOfItsTarget) {
  TempTree t;
  t.Dir("here");
  t.Dir("here/victim");
  t.File("here/victim/keep", 1);
  t.Dir("far");
  t.Dir("far/away");
  t.Dir("far/victim");
  t.File("far/victim/gone", 1);
  t.Link("here/link", t.Path("far/away"));
  auto run = RunProgram(Utility("v-dp"), {"here/link/../victim", "DO_NOT_ASK"}, "", t.Root(), Walkers());
  EXPECT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_FALSE(t.Exists("far/victim"));
  EXPECT_TRUE(t.Exists("here/victim/keep"));
  EXPECT_NE(run.output.find(kRule + t.DosRoot() + "\\far\\victim\n"), std::string::npos) << run.output;

  t.Dir("far/asked");
  auto asked = RunProgram(Utility("v-dp"), {"here/link/../asked"}, "n\n", t.Root(), Walkers());
  EXPECT_TRUE(asked.output.ends_with(t.DosRoot() + "\\far\\asked\\\n" + kQuestion + "n\n")) << asked.output;
}

// A helper thread or memory that cannot be had means fewer workers, down
// to none, never an abort: the tree is removed in full.
TEST(VDp, NoThreadsOrLittleMemoryMeanFewerWorkers) {
  std::string why;
  const std::string reachable = support::ReachableCopy(Utility("v-dp"), &why);
  if (reachable.empty()) GTEST_SKIP() << why;
  const std::string v_dp = support::ShellQuoted(reachable);
  for (size_t limit = 0; limit < testing::UnderScarceResources("").size(); ++limit) {
    Scene s;
    chmod(s.scratch.Root().c_str(), 0777);
    s.scratch.Dir("tree");
    for (int i = 0; i < 300; ++i) {
      s.scratch.Dir("tree/d" + std::to_string(i));
      for (int f = 0; f < 5; ++f) s.scratch.File("tree/d" + std::to_string(i) + "/f" + std::to_string(f), 2);
    }
    ASSERT_EQ(std::system(("chown -R 65534:65534 " + support::ShellQuoted(s.Top())).c_str()), 0);
    const std::string line =
        testing::UnderScarceResources(v_dp + " " + support::ShellQuoted(s.Top()) + " DO_NOT_ASK")[limit];
    auto run = support::RunShell(line, "/", WithWorkers("30", RunAs::Nobody));
    if (!run.not_run.empty()) GTEST_SKIP() << run.not_run;
    EXPECT_EQ(run.exit_code, 0) << line << "\n" << run.errors;
    EXPECT_EQ(DirectoriesKilled(run.output), "301") << line;
    EXPECT_NE(run.output.find(kRule + "         3.000  1500   0 mb"), std::string::npos) << line << run.output;
    EXPECT_FALSE(s.scratch.Exists("tree")) << line;
  }
}

// A tree in Scene `s` with what user nobody may not remove: the contents of
// a directory it cannot search (0600), of one it cannot write (root's), and
// one it cannot read (0300); beside them, what it may.
void MakeWhatNobodyCannotRemove(const Scene& s) {
  const TempTree& t = s.scratch;
  chmod(t.Root().c_str(), 0755);
  t.Dir("tree");
  t.File("tree/gone", 7);
  t.Dir("tree/unsearchable");
  t.File("tree/unsearchable/f", 1);
  t.Dir("tree/unsearchable/sub");
  t.Dir("tree/roots");
  t.File("tree/roots/f", 2);
  t.Dir("tree/unreadable");
  t.File("tree/unreadable/f", 3);
  t.Dir("tree/open");
  t.File("tree/open/g", 5);
  for (const char* mine : {"tree", "tree/gone", "tree/unsearchable", "tree/unsearchable/f", "tree/unsearchable/sub",
                           "tree/unreadable", "tree/unreadable/f", "tree/open", "tree/open/g"}) {
    ASSERT_EQ(chown(t.Path(mine).c_str(), 65534, 65534), 0) << mine;
  }
  chmod(t.Path("tree/unsearchable").c_str(), 0600);
  chmod(t.Path("tree/unreadable").c_str(), 0300);
}

// Each of `paths` with its mode, times and size, as lstat tells them (no
// folder is read: that would change access times).
std::vector<std::string> Snapshot(const std::vector<std::string>& paths) {
  std::vector<std::string> seen;
  for (const std::string& path : paths) {
    struct stat st{};
    if (lstat(path.c_str(), &st) != 0) {
      seen.push_back(path + " gone");
      continue;
    }
    seen.push_back(path + " " + std::to_string(st.st_mode) + " " + std::to_string(st.st_atim.tv_sec) + "." +
                   std::to_string(st.st_atim.tv_nsec) + " " + std::to_string(st.st_mtim.tv_sec) + "." +
                   std::to_string(st.st_mtim.tv_nsec) + " " + std::to_string(st.st_ctim.tv_sec) + "." +
                   std::to_string(st.st_ctim.tv_nsec) + " " + std::to_string(st.st_size));
  }
  return seen;
}

// A dry run walks as a removal does (the same folder lines), counts what it
// would remove (the same figures as the removal that follows), asks
// nothing and changes nothing: no entry, mode or time, access times of the
// folders it read included.
TEST(VDpDryRun, ChangesNothingAndCountsWhatARemovalRemoves) {
  for (const std::vector<std::string>& words : {std::vector<std::string>{"--dry-run"},
                                                std::vector<std::string>{"DO_NOT_ASK", "--dry-run"},
                                                std::vector<std::string>{"--dry-run", "do_not_ask"}}) {
    Scene s;
    const TempTree& t = s.scratch;
    t.Dir("tree");
    t.File("tree/plain", 1000);
    t.File("tree/ro", 24, 0444);
    t.File("tree/.hidden", 100);
    t.Fifo("tree/pipe");
    t.Link("tree/link", "/etc");
    t.Dir("tree/sub", 0555);
    t.File("tree/sub/inner", 2000000);
    t.Dir("tree/sub/.deep");
    const std::vector<std::string> paths = {s.Top(), t.Path("tree/plain"), t.Path("tree/ro"),
                                            t.Path("tree/.hidden"), t.Path("tree/pipe"), t.Path("tree/link"),
                                            t.Path("tree/sub"), t.Path("tree/sub/inner"), t.Path("tree/sub/.deep")};
    // Access times of a day ago, which reading would change even under relatime.
    for (const std::string& path : paths) {
      const timespec old[2] = {{time(nullptr) - 86400 * 2, 0}, {0, UTIME_OMIT}};
      utimensat(AT_FDCWD, path.c_str(), old, AT_SYMLINK_NOFOLLOW);
    }
    const std::vector<std::string> before = Snapshot(paths);
    std::vector<std::string> args{s.Top()};
    args.insert(args.end(), words.begin(), words.end());
    auto dry = RunProgram(Utility("v-dp"), args, "", "/", Walkers());
    EXPECT_EQ(dry.exit_code, 0) << words[0] << "\n" << dry.errors;
    EXPECT_EQ(dry.errors, "") << words[0];
    EXPECT_EQ(Snapshot(paths), before) << words[0];

    auto real = RunProgram(Utility("v-dp"), {s.Top(), "DO_NOT_ASK"}, "", "/", Walkers());
    EXPECT_FALSE(t.Exists("tree"));
    std::string expected = WithoutSeconds(real.output);
    expected.replace(expected.find("  Killed "), 9, "  Would be killed ");
    EXPECT_EQ(WithoutSeconds(dry.output), expected) << words[0];
  }
}

// What a removal would not remove is named ("would not remove") as the
// removal that follows names it ("cannot remove"), the figures are the
// ones of that removal, nothing changes before it, and the exit code says
// the folder would stay.
TEST(VDpDryRun, NamesWhatWouldStayAsTheRemovalDoes) {
  Scene s;
  const TempTree& t = s.scratch;
  MakeWhatNobodyCannotRemove(s);
  const std::vector<std::string> paths = {s.Top(), t.Path("tree/gone"), t.Path("tree/roots/f"), t.Path("tree/open"),
                                          t.Path("tree/open/g")};
  const std::vector<std::string> before = Snapshot(paths);
  // From the scratch folder, so that the lines are short enough to be shown whole.
  auto dry = RunProgram(Utility("v-dp"), {"tree", "--dry-run"}, "", t.Root(), WithWorkers("4", RunAs::Nobody));
  if (!dry.not_run.empty()) GTEST_SKIP() << dry.not_run;
  EXPECT_EQ(dry.exit_code, 1);
  EXPECT_EQ(Snapshot(paths), before);
  auto real = RunProgram(Utility("v-dp"), {"tree", "DO_NOT_ASK"}, "", t.Root(), WithWorkers("4", RunAs::Nobody));
  std::vector<std::string> would = Lines(dry.errors), did = Lines(real.errors);
  for (std::string& line : would) line.replace(line.find("would not remove"), 16, "cannot remove");
  std::sort(would.begin(), would.end());
  std::sort(did.begin(), did.end());
  EXPECT_EQ(would, did);
  ASSERT_EQ(did.size(), 4u) << real.errors;
  std::string expected = WithoutSeconds(real.output);
  expected.replace(expected.find("  Killed "), 9, "  Would be killed ");
  EXPECT_EQ(WithoutSeconds(dry.output), expected);
  chmod(t.Path("tree/unsearchable").c_str(), 0755);
  chmod(t.Path("tree/unreadable").c_str(), 0755);
}

TEST(VDp, RunFromInsideTheTreeLeavesItAndRemovesIt) {
  struct Case {
    const char* inside;
    const char* named;
  };
  for (const Case& c : {Case{"tree", nullptr}, Case{"tree/sub/inner", nullptr}, Case{"tree/sub", "..\\..\\tree"}}) {
    Scene s;
    s.scratch.Dir("tree");
    s.scratch.Dir("tree/sub");
    s.scratch.Dir("tree/sub/inner");
    const std::string top = c.named ? c.named : s.Top();
    auto run = RunProgram(Utility("v-dp"), {top, "DO_NOT_ASK"}, "", s.scratch.Path(c.inside), Walkers());
    EXPECT_FALSE(s.scratch.Exists("tree")) << c.inside << " " << top;
    EXPECT_EQ(DirectoriesKilled(run.output), "3") << c.inside << " " << top;
    EXPECT_EQ(run.exit_code, 0) << c.inside << " " << top << "\n" << run.errors;
  }
}

TEST(VDp, EmptyTreeAndLongPaths) {
  Scene s;
  s.scratch.Dir("tree");
  auto empty = RunProgram(Utility("v-dp"), {s.Top(), "DO_NOT_ASK"}, "", "/", Walkers());
  EXPECT_FALSE(s.scratch.Exists("tree"));
  EXPECT_EQ(DirectoriesKilled(empty.output), "1");

  // Paths beyond 79 characters: each level removed, none mistaken for another.
  std::string rel = "tree";
  // The first run removed `tree`, so it is made again in the same scene.
  s.scratch.Dir(rel);
  for (int level = 0; level < 6; ++level) {
    rel += "/level-" + std::to_string(level) + "-with-a-name-of-some-length";
    s.scratch.Dir(rel);
    s.scratch.File(rel + "/f", 1);
  }
  ASSERT_GT(s.scratch.Path(rel).size(), 200u);
  auto deep = RunProgram(Utility("v-dp"), {s.Top(), "DO_NOT_ASK"}, "", "/", Walkers());
  EXPECT_FALSE(s.scratch.Exists("tree"));
  // The top and the six levels below it.
  EXPECT_EQ(DirectoriesKilled(deep.output), "7");
  EXPECT_NE(deep.output.find("level-5-with-a-name-of-some-length\n"), std::string::npos);
}

// What nobody may not remove (MakeWhatNobodyCannotRemove): each is named
// once with its reason, the directories above it are not, the
// summary counts what went, and the exit code says the top is still there.
TEST_P(VDpWorkers, WhatCannotBeRemovedIsNamedAndNotCounted) {
  Scene s;
  const TempTree& t = s.scratch;
  MakeWhatNobodyCannotRemove(s);

  auto run = RunProgram(Utility("v-dp"), {s.Top(), "DO_NOT_ASK"}, "", "/", WithWorkers(GetParam(), RunAs::Nobody));
  if (!run.not_run.empty()) GTEST_SKIP() << run.not_run;
  EXPECT_EQ(run.exit_code, 1);
  const std::string named = "v-dp: cannot remove " + s.Top();
  EXPECT_TRUE(support::AreNoticesOf(Lines(run.errors), {named + "/roots/f: Permission denied",
                                                        named + "/unreadable: Permission denied",
                                                        named + "/unsearchable/f: Permission denied",
                                                        named + "/unsearchable/sub: Permission denied"}))
      << run.errors;
  EXPECT_FALSE(t.Exists("tree/gone"));
  EXPECT_FALSE(t.Exists("tree/open"));
  EXPECT_TRUE(t.Exists("tree/roots/f"));
  EXPECT_TRUE(t.Exists("tree/unreadable/f"));
  // Removed: the files gone (7 bytes) and open/g (5), the directory open.
  EXPECT_NE(run.output.find(kRule + "            12     2   0 mb"), std::string::npos) << run.output;
  EXPECT_EQ(DirectoriesKilled(run.output), "1");
  chmod(t.Path("tree/unsearchable").c_str(), 0755);
  chmod(t.Path("tree/unreadable").c_str(), 0755);
}

// More failures than are named: twenty lines, then how many more.
TEST(VDp, ManyFailuresAreNamedUpToTwentyThenCounted) {
  Scene s;
  const TempTree& t = s.scratch;
  chmod(t.Root().c_str(), 0755);
  // Open to everyone, so that only `roots` stands in the way.
  t.Dir("tree", 0777);
  t.Dir("tree/roots");
  for (int i = 0; i < 25; ++i) t.File("tree/roots/f" + std::to_string(i), 1);
  auto run = RunProgram(Utility("v-dp"), {s.Top(), "DO_NOT_ASK"}, "", "/", WithWorkers("4", RunAs::Nobody));
  if (!run.not_run.empty()) GTEST_SKIP() << run.not_run;
  std::vector<std::string> lines = Lines(run.errors);
  // 25 files fail: 20 are named and the last line counts the other 5. If `roots` or the top
  // counted as failures too, it would say more than 5.
  ASSERT_EQ(lines.size(), 21u) << run.errors;
  for (size_t i = 0; i < 20; ++i) {
    // Which twenty files are named depends on the order of the work, so only the common beginning
    // is checked.
    EXPECT_TRUE(lines[i].starts_with("v-dp: cannot remove " + s.Top() + "/roots/f")) << lines[i];
  }
  EXPECT_EQ(lines[20], "v-dp: 5 more entries not removed");
  EXPECT_EQ(run.exit_code, 1);
}

// On a terminal the walk's lines go out from a writer thread; a failure's
// line on the error stream still comes after the lines written before it.
TEST(VDp, OnATerminalWhatCannotBeRemovedIsNamedInItsPlace) {
  Scene s;
  const TempTree& t = s.scratch;
  chmod(t.Root().c_str(), 0755);
  t.Dir("tree");
  // Gives the writer thread a long run of lines to work through, so that an error line sent past
  // it would be likely to show up too early.
  for (int i = 0; i < 200; ++i) t.Dir("tree/before-" + std::to_string(i));
  t.Dir("tree/roots");
  t.File("tree/roots/f", 2);
  ASSERT_EQ(chown(t.Path("tree").c_str(), 65534, 65534), 0);
  for (int i = 0; i < 200; ++i) ASSERT_EQ(chown(t.Path("tree/before-" + std::to_string(i)).c_str(), 65534, 65534), 0);
  auto run = RunOnTerminal(Utility("v-dp"), {s.Top(), "DO_NOT_ASK"}, "", "/", WithWorkers("4", RunAs::Nobody));
  if (!run.not_run.empty()) GTEST_SKIP() << run.not_run;
  EXPECT_EQ(run.exit_code, 1);
  const size_t named = run.output.find("v-dp: cannot remove " + s.Top() + "/roots/f: Permission denied");
  // The carriage return ends the terminal line, so this finds the line of the folder itself and
  // not a longer path. Both streams arrive in one output here, which makes the two positions
  // comparable.
  const size_t entered = run.output.find(s.DosTop() + "\\roots\r");
  ASSERT_NE(named, std::string::npos) << run.output;
  ASSERT_NE(entered, std::string::npos) << run.output;
  EXPECT_LT(entered, named) << "the folder's line, written first, comes first";
}

TEST(VDp, AFileSystemMountedInsideIsLeftAlone) {
  Scene s;
  const TempTree& t = s.scratch;
  t.Dir("tree");
  t.File("tree/f", 1);
  t.Dir("tree/mnt");
  testing::ScopedMount mounted(t.Path("tree/mnt"));
  if (!mounted.ok()) GTEST_SKIP() << "mounting a tmpfs is not allowed here";
  t.File("tree/mnt/keep", 10);
  t.Dir("tree/mnt/dir");

  auto run = RunProgram(Utility("v-dp"), {s.Top(), "DO_NOT_ASK"}, "", "/", Walkers());
  EXPECT_TRUE(support::AreNoticesOf(Lines(run.errors),
                                    {"v-dp: cannot remove " + s.Top() + "/mnt: A file system is mounted there"}))
      << run.errors;
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_TRUE(t.Exists("tree/mnt/keep"));
  EXPECT_TRUE(t.Exists("tree/mnt/dir"));
  EXPECT_FALSE(t.Exists("tree/f"));
  EXPECT_EQ(run.output.find("mnt\\dir"), std::string::npos) << "the walk never enters it";
  EXPECT_EQ(DirectoriesKilled(run.output), "0");
}

TEST(VDp, AnImmutableFileIsNamed) {
  Scene s;
  const TempTree& t = s.scratch;
  t.Dir("tree");
  t.Dir("tree/sub");
  t.File("tree/sub/fixed", 4);
  t.File("tree/sub/loose", 6);
  testing::ScopedImmutable immutable(t.Path("tree/sub/fixed"));
  if (!immutable.ok()) GTEST_SKIP() << "the immutable flag cannot be set on " << t.Root();
  auto run = RunProgram(Utility("v-dp"), {s.Top(), "DO_NOT_ASK"}, "", "/", Walkers());
  EXPECT_TRUE(support::AreNoticesOf(Lines(run.errors),
                                    {"v-dp: cannot remove " + s.Top() + "/sub/fixed: Operation not permitted"}))
      << run.errors;
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_TRUE(t.Exists("tree/sub/fixed"));
  EXPECT_FALSE(t.Exists("tree/sub/loose"));
  EXPECT_NE(run.output.find(kRule + "             6     1   0 mb"), std::string::npos) << run.output;
}

// Deeper than the descriptors allowed and than the path limit: every level
// is removed, and memory does not run away.
TEST(VDp, ATreeDeeperThanTheDescriptorsAllowedIsRemoved) {
  Scene s;
  s.scratch.Dir("tree");
  // 3000 levels of "/d" add 6000 characters to the path, beyond the usual limit of 4096, and a
  // descriptor held open for each level would run out at 256.
  ASSERT_FALSE(testing::MakeChain(s.Top(), std::vector<std::string>(3000, "d")).empty());
  auto run = RunProgram("/usr/bin/prlimit", {"--nofile=256:256", Utility("v-dp"), s.Top(), "DO_NOT_ASK"}, "", "/",
                        Walkers());
  EXPECT_EQ(run.exit_code, 0) << run.errors.substr(0, 400);
  EXPECT_EQ(DirectoriesKilled(run.output), "3001");
  EXPECT_FALSE(s.scratch.Exists("tree"));
  // Has work to do only if the run above left something behind.
  testing::RemoveDeepTree(s.Top());
}

// The working directory's path is longer than the system's path limit.
TEST(VDp, AWorkingDirectoryBeyondThePathLimitIsNoObstacle) {
  TempTree t;
  // 26 names of 200 characters with their slashes make 5226 characters, hence the check for more
  // than 5000 below.
  std::vector<std::string> names(26, std::string(200, 'x'));
  names.insert(names.end(), {"inner", "sub"});
  const std::string deepest = testing::MakeChain(t.Root(), names);
  ASSERT_FALSE(deepest.empty());
  // Cuts off the last two levels, so that the run starts in the directory holding `inner` and
  // names it by a short relative path.
  const std::string here = deepest.substr(0, deepest.size() - std::string("/inner/sub").size());
  ASSERT_GT(here.size(), 5000u);

  auto run = RunProgram(Utility("v-dp"), {"inner", "DO_NOT_ASK"}, "", here, Walkers());
  EXPECT_EQ(run.exit_code, 0) << run.output.substr(0, 300) << run.errors;
  EXPECT_EQ(DirectoriesKilled(run.output), "2");
  testing::RemoveDeepTree(t.Path(names[0]));
}

TEST(VDp, KeyPressStopsTheWalkAndKeepsTheTop) {
  Scene s;
  s.scratch.Dir("tree");
  s.scratch.File("tree/f", 10);
  s.scratch.Dir("tree/sub");
  // The "x" is typed input. DO_NOT_ASK matters here: with the question asked, the key could be
  // taken as the reply instead of stopping the walk.
  auto run = RunOnTerminal(Utility("v-dp"), {s.Top(), "DO_NOT_ASK"}, "x", "/", Walkers());
  EXPECT_EQ(run.exit_code, 1) << "the top is still there";
  EXPECT_NE(run.output.find("\n    Terminated\r"), std::string::npos) << run.output;
  EXPECT_EQ(DirectoriesKilled(run.output), "0") << "nothing was removed";
  EXPECT_NE(run.output.find("\n             0     0   0 mb"), std::string::npos) << run.output;
  EXPECT_TRUE(s.scratch.Exists("tree/f"));
  EXPECT_TRUE(s.scratch.Exists("tree/sub"));
}

}  // namespace
}  // namespace treetools

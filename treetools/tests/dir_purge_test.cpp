#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "tests/support/temp_tree.h"
#include "treetools/tests/run_program.h"

namespace treetools {
namespace {

using platform::testing::TempTree;
using testing::RunAs;
using testing::RunOnTerminal;
using testing::RunProgram;
using testing::Utility;
using testing::WithoutSeconds;

// Through a pipe under LC_ALL=C: plain lines ending in LF, the rule in
// ASCII stand-ins.
const std::string kBanner = "\n\nDIRPURGE, Another freeware internal VANTOREL utility\n";
const std::string kRule = std::string(79, '-') + "\n";
const std::string kQuestion = "Maybe it's a special branch, are you sure you want to KILL (y/n): ";

std::string DirectoriesKilled(const std::string& output) { return testing::NumberAfter(output, "Killed "); }

// The tree to kill lives in `scratch`/tree, beside a file that must survive.
struct Scene {
  TempTree scratch;
  std::string Top() const { return scratch.Path("tree"); }
  std::string DosTop() const { return scratch.DosRoot() + "\\tree"; }
};

class VDpWorkers : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { testing::SetWalkWorkers(GetParam()); }
  void TearDown() override { testing::SetWalkWorkers("4"); }
};

TEST_P(VDpWorkers, RemovesEveryKindOfEntryAndNothingOutside) {
  Scene s;
  TempTree outside;
  outside.Dir("dir");
  outside.File("dir/keep", 10);
  outside.File("file", 20, 0444);
  const TempTree& t = s.scratch;
  t.File("victim", 3);
  t.Dir("tree");
  t.File("tree/plain", 1000);
  t.File("tree/ro", 24, 0444);
  t.File("tree/.hidden", 100);
  t.Fifo("tree/pipe");
  t.File("tree/..\\victim", 1);  // a name, not a way out
  t.Link("tree/dirlink", outside.Path("dir"));
  t.Link("tree/filelink", outside.Path("file"));
  t.Dir("tree/sub", 0555);  // a read-only directory is emptied too
  t.File("tree/sub/inner", 2000000);
  t.Dir("tree/sub/.deep");

  auto run = RunProgram(Utility("v-dp"), {s.Top(), "DO_NOT_ASK"}, "", "/");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_FALSE(t.Exists("tree"));
  EXPECT_TRUE(t.Exists("victim"));
  EXPECT_TRUE(outside.Exists("dir/keep"));
  struct stat st;
  ASSERT_EQ(stat(outside.Path("file").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0444u) << "a link's target keeps its attributes";

  // Bytes: 1000 + 24 + 100 + 1 + the links' own sizes + 2000000.
  const uint64_t bytes = 2001125 + outside.Path("dir").size() + outside.Path("file").size();
  ASSERT_EQ(bytes, 2001125u + 59u);
  EXPECT_EQ(WithoutSeconds(run.output),
            kBanner + kRule + s.DosTop() + "\n" + s.DosTop() + "\\sub\n" + s.DosTop() + "\\sub\\.deep\n" +
                kRule + "     2.001.184     8   1 mb (1048k)   1 mb (1024k)   2 mb (1000k)\n" +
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
    auto run = RunProgram(Utility("v-dp"), args, c.reply, "/");
    const std::string what = (c.extra.empty() ? "" : c.extra[0]) + " reply " + c.reply;
    EXPECT_EQ(run.exit_code, 0) << what;
    EXPECT_EQ(s.scratch.Exists("tree"), !c.killed) << what;
    const std::string question = s.DosTop() + "\\\n" + kQuestion;
    EXPECT_EQ(run.output.find(question) != std::string::npos, c.asked) << what;
    if (!c.killed) {
      EXPECT_EQ(run.output, kBanner + question) << what;
    }
  }
}

// The question names the tree as it is on disk, so that the user can check
// what is about to be removed; every name of the walk is shown safely.
TEST(VDp, NamesAreShownAsVisibleCharactersAlsoInTheQuestion) {
  for (const auto& name : testing::NamesFromOutside()) {
    TempTree t;
    t.Dir(name.on_disk);
    t.Dir(name.on_disk + "/" + name.on_disk);
    auto asked = RunProgram("/usr/bin/env", {"LC_ALL=C.UTF-8", Utility("v-dp"), t.Path(name.on_disk)}, "n\n", "/");
    EXPECT_EQ(testing::FirstControlByte(asked.output), -1) << asked.output;
    EXPECT_TRUE(asked.output.ends_with(t.DosRoot() + "\\" + name.shown + "\\\n" + kQuestion)) << asked.output;
    EXPECT_TRUE(t.Exists(name.on_disk));

    auto killed = RunProgram("/usr/bin/env", {"LC_ALL=C.UTF-8", Utility("v-dp"), t.Path(name.on_disk), "DO_NOT_ASK"},
                             "", "/");
    EXPECT_EQ(testing::FirstControlByte(killed.output), -1) << killed.output;
    const std::string top = t.DosRoot() + "\\" + name.shown;
    EXPECT_NE(killed.output.find("\n" + top + "\n" + top + "\\" + name.shown + "\n"), std::string::npos)
        << killed.output;
    EXPECT_FALSE(t.Exists(name.on_disk));
  }
}

TEST(VDp, SyntaxMissingPathAndTheRoot) {
  auto syntax = RunProgram(Utility("v-dp"), {}, "", "/");
  EXPECT_EQ(syntax.exit_code, 0);
  EXPECT_EQ(syntax.output, kBanner + "\n\nDirpurge syntax:   V-DP path-to-kill  [DO_NOT_ASK]\n");

  TempTree t;
  auto missing = RunProgram(Utility("v-dp"), {"missing", "DO_NOT_ASK"}, "", t.Root());
  EXPECT_EQ(missing.output, kBanner + "Path not found: " + t.DosRoot() + "\\missing\\\n");

  // Asked for the root, the remover stops before its question; should that
  // ever break, the reply "n" still keeps everything.
  for (const char* root : {"/", "C:\\", "\\..", "/tmp/.."}) {
    auto refused = RunProgram(Utility("v-dp"), {root}, "n\n", t.Root());
    EXPECT_EQ(refused.output, kBanner + "The root directory is never killed: C:\\\n") << root;
  }
}

TEST(VDp, ATopThatIsALinkIsNotFollowed) {
  Scene s;
  TempTree target;
  target.File("keep", 1);
  s.scratch.Link("tree", target.Root());
  auto run = RunProgram(Utility("v-dp"), {s.Top(), "DO_NOT_ASK"}, "", "/");
  EXPECT_EQ(run.output, kBanner + "Path not found: " + s.DosTop() + "\\\n");
  EXPECT_TRUE(target.Exists("keep"));
  EXPECT_TRUE(s.scratch.Exists("tree"));
}

TEST(VDp, RunFromInsideTheTreeLeavesItAndRemovesIt) {
  for (const char* inside : {"tree", "tree/sub/inner"}) {
    Scene s;
    s.scratch.Dir("tree");
    s.scratch.Dir("tree/sub");
    s.scratch.Dir("tree/sub/inner");
    auto run = RunProgram(Utility("v-dp"), {s.Top(), "DO_NOT_ASK"}, "", s.scratch.Path(inside));
    EXPECT_FALSE(s.scratch.Exists("tree")) << inside;
    EXPECT_EQ(DirectoriesKilled(run.output), "3") << inside;
  }
}

TEST(VDp, EmptyTreeAndLongPaths) {
  Scene s;
  s.scratch.Dir("tree");
  auto empty = RunProgram(Utility("v-dp"), {s.Top(), "DO_NOT_ASK"}, "", "/");
  EXPECT_FALSE(s.scratch.Exists("tree"));
  EXPECT_EQ(DirectoriesKilled(empty.output), "1");

  // Paths beyond 79 characters: each level removed, none mistaken for another.
  std::string rel = "tree";
  s.scratch.Dir(rel);
  for (int level = 0; level < 6; ++level) {
    rel += "/level-" + std::to_string(level) + "-with-a-name-of-some-length";
    s.scratch.Dir(rel);
    s.scratch.File(rel + "/f", 1);
  }
  ASSERT_GT(s.scratch.Path(rel).size(), 200u);
  auto deep = RunProgram(Utility("v-dp"), {s.Top(), "DO_NOT_ASK"}, "", "/");
  EXPECT_FALSE(s.scratch.Exists("tree"));
  EXPECT_EQ(DirectoriesKilled(deep.output), "7");
  EXPECT_NE(deep.output.find("level-5-with-a-name-of-some-length\n"), std::string::npos);
}

TEST(VDp, UnreadableDirectoryIsLeftAndTheWalkGoesOn) {
  Scene s;
  chmod(s.scratch.Root().c_str(), 0755);
  s.scratch.Dir("tree", 0777);
  s.scratch.Dir("tree/closed", 0777);
  s.scratch.File("tree/closed/x", 10);
  s.scratch.Dir("tree/open", 0777);
  s.scratch.File("tree/open/y", 5, 0666);
  chmod(s.scratch.Path("tree/closed").c_str(), 0);
  auto run = RunProgram(Utility("v-dp"), {s.Top(), "DO_NOT_ASK"}, "", "/", RunAs::Nobody);
  EXPECT_TRUE(s.scratch.Exists("tree/closed"));
  EXPECT_FALSE(s.scratch.Exists("tree/open"));
  EXPECT_EQ(DirectoriesKilled(run.output), "3");
  EXPECT_NE(run.output.find("             5     1"), std::string::npos) << "only the attempted file counts";
}

TEST(VDp, KeyPressStopsTheWalkAndKeepsTheTop) {
  Scene s;
  s.scratch.Dir("tree");
  s.scratch.File("tree/f", 10);
  s.scratch.Dir("tree/sub");
  auto run = RunOnTerminal(Utility("v-dp"), {s.Top(), "DO_NOT_ASK"}, "x", "/");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_NE(run.output.find("\n    Terminated\r"), std::string::npos) << run.output;
  EXPECT_EQ(DirectoriesKilled(run.output), "1");
  EXPECT_TRUE(s.scratch.Exists("tree/f"));
  EXPECT_TRUE(s.scratch.Exists("tree/sub"));
}

}  // namespace
}  // namespace treetools

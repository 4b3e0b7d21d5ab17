// Which files the real v-cfg reads and writes: the name as written wins
// over another case, an output is never an input, only regular files are
// taken, a planted link never receives a write, and another user can replace
// only what that user may write.

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "cfgtool/tests/vcfg_fixture.h"
#include "tools/sample_config/sample_record.h"

namespace cfgtool::testing {
namespace {

using VcfgFiles = VcfgRun;

// "Sound True" sets the flag at this offset to 1; the pattern record holds
// another value there.
constexpr std::size_t kSoundFlag = 1804;

std::string Usage() {
  return "\nSyntax:   V-CFG command [.cfg [.txt]]\n";
}

bool EndsWithErrorOpening(const std::string& out, const std::string& name) {
  const std::string tail = "\nError opening: " + name + "\n" + Usage();
  return out.find(tail) != std::string::npos;
}

uint8_t SoundFlagOf(const std::string& bytes) { return static_cast<uint8_t>(bytes.at(kSoundFlag)); }

TEST_F(VcfgFiles, TheNameAsWrittenWinsOverAnotherCase) {
  const ConfigRecord record = MakeRecord();
  ASSERT_NE(record.At(kSoundFlag), 1);
  PutRecord("my.cfg", record);
  PutRecord("My.Cfg", record);
  Put(Path("in.txt"), "Sound True\r\n");
  RunResult r = Run({"i", "my.cfg", "in.txt"});
  ASSERT_EQ(r.exit_code, 0) << r.out;
  EXPECT_EQ(SoundFlagOf(Slurp(Path("my.cfg"))), 1);
  EXPECT_EQ(Slurp(Path("My.Cfg")), Bytes(record));

  // Two names of another case and no exact one: neither is taken, and
  // the reason names both.
  r = Run({"e", "MY.CFG"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_TRUE(EndsWithErrorOpening(r.out, "MY.CFG")) << r.out;
  EXPECT_EQ(r.err, "v-cfg: MY.CFG: several files differ only in case (My.Cfg, my.cfg)\n");
  EXPECT_EQ(Listing(), (std::vector<std::string>{"My.Cfg", "in.txt", "my.cfg"}));
}

TEST_F(VcfgFiles, TheTextExportedIsTheTextImported) {
  const ConfigRecord record = sample_config::SampleRecord(3);
  const bool sound = record.At(kSoundFlag) != 0;
  PutRecord("my.cfg", record);
  Put(Path("MY.TXT"), "% stale\r\n");
  ASSERT_EQ(Run({"e", "my.cfg", "my.txt"}).exit_code, 0);
  EXPECT_EQ(Slurp(Path("MY.TXT")), "% stale\r\n");
  Put(Path("my.txt"), Slurp(Path("my.txt")) + (sound ? "Sound False\r\n" : "Sound True\r\n"));  // the user's edit
  const RunResult r = Run({"i", "my.cfg", "my.txt"});
  ASSERT_EQ(r.exit_code, 0) << r.out;
  EXPECT_EQ(SoundFlagOf(Slurp(Path("my.cfg"))), sound ? 0 : 1);
  EXPECT_EQ(Listing(), (std::vector<std::string>{"MY.TXT", "my.cfg", "my.txt"}));
}

TEST_F(VcfgFiles, NoOutputIsTheConfigurationItself) {
  const ConfigRecord record = MakeRecord();
  PutRecord("VANTOREL.CFG", record);
  ASSERT_EQ(::link(Path("VANTOREL.CFG").c_str(), Path("hard.cfg").c_str()), 0);
  fs::create_symlink("VANTOREL.CFG", Path("soft.txt"));
  struct Case {
    std::vector<std::string> args;
    std::string refused;  // as shown; standard error names it as typed
  };
  const Case cases[] = {
      {{"E", "VANTOREL.CFG", "VANTOREL.CFG"}, "VANTOREL.CFG"},
      {{"E", "VANTOREL.CFG", "hard.cfg"}, "HARD.CFG"},
      {{"E", "VANTOREL.CFG", "soft.txt"}, "SOFT.TXT"},
      {{"I", "VANTOREL.CFG", "VANTOREL.CFG"}, "VANTOREL.CFG"},
      {{"I", "VANTOREL.CFG", "hard.cfg"}, "HARD.CFG"},
  };
  for (const Case& c : cases) {
    const RunResult r = Run(c.args);
    EXPECT_EQ(r.exit_code, 1) << c.args[0] << " " << c.args[2];
    EXPECT_TRUE(EndsWithErrorOpening(r.out, c.refused)) << r.out;
    EXPECT_NE(r.err.find("v-cfg: " + c.args[2] + ": the same file as"), std::string::npos) << r.err;
    EXPECT_EQ(Slurp(Path("VANTOREL.CFG")), Bytes(record)) << c.args[0] << " " << c.args[2];
  }
  EXPECT_TRUE(fs::is_symlink(Path("soft.txt")));

  // Another case is another name here: a text of its own beside the configuration.
  ASSERT_EQ(Run({"E", "VANTOREL.CFG", "vantorel.cfg"}).exit_code, 0);
  EXPECT_EQ(Slurp(Path("VANTOREL.CFG")), Bytes(record));
  EXPECT_EQ(Slurp(Path("vantorel.cfg")).substr(0, 3), "%\r\n");
}

// A pipe is taken only as the text to import, from standard input; an
// output that is a device or a FIFO is a stream (vcfg_streams_test.cpp).
TEST_F(VcfgFiles, OnlyRegularFilesAreTakenAndAtOnce) {
  PutRecord("VANTOREL.CFG", MakeRecord());
  ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0644), 0);  // no writer ever comes
  fs::create_directory(Path("folder"));
  struct Case {
    std::vector<std::string> args;
    std::string refused;
  };
  const Case cases[] = {
      {{"e", "fifo"}, "FIFO"},
      {{"i", "fifo"}, "FIFO"},
      {{"e", "folder"}, "FOLDER"},
      {{"i", "VANTOREL.CFG", "fifo"}, "FIFO"},
      {{"i", "VANTOREL.CFG", "folder"}, "FOLDER"},
      {{"e", "VANTOREL.CFG", "folder"}, "FOLDER"},
      {{"i", "VANTOREL.CFG", "/dev/zero"}, "/DEV/ZERO"},
  };
  for (const Case& c : cases) {
    const RunResult r = Run(c.args);
    EXPECT_EQ(r.exit_code, 1) << c.args[1];
    EXPECT_TRUE(EndsWithErrorOpening(r.out, c.refused)) << r.out;
    EXPECT_FALSE(r.err.empty()) << "the reason is given";
  }
  EXPECT_EQ(Slurp(Path("VANTOREL.CFG")), Bytes(MakeRecord()));
}

TEST_F(VcfgFiles, APlantedLinkIsReplacedAndItsTargetLeftAlone) {
  PutRecord("VANTOREL.CFG", MakeRecord());
  const std::string victim = dir_.string() + ".victim";
  Put(victim, "someone else's file");
  fs::create_symlink(victim, Path("CONFIG.TXT"));
  ASSERT_EQ(Run({"E"}).exit_code, 0);
  EXPECT_EQ(Slurp(victim), "someone else's file");
  fs::remove(victim);
  EXPECT_FALSE(fs::is_symlink(Path("CONFIG.TXT")));
  EXPECT_EQ(Slurp(Path("CONFIG.TXT")).substr(0, 3), "%\r\n");
}

TEST_F(VcfgFiles, AConfigurationLinkOfTheUsersOwnIsWrittenWhereItPoints) {
  fs::create_directory(Path("real"));
  PutRecord("real/VANTOREL.CFG", MakeRecord());
  fs::create_symlink("real/VANTOREL.CFG", Path("VANTOREL.CFG"));
  Put(Path("CONFIG.TXT"), "Sound True\r\n");
  const RunResult r = Run({"I"});
  ASSERT_EQ(r.exit_code, 0) << r.out;
  EXPECT_EQ(SoundFlagOf(Slurp(Path("real/VANTOREL.CFG"))), 1);
  EXPECT_TRUE(fs::is_symlink(Path("VANTOREL.CFG")));
  EXPECT_EQ(Listing(), (std::vector<std::string>{"CONFIG.TXT", "VANTOREL.CFG", "real"}));
}

TEST_F(VcfgFiles, AnotherUserReplacesOnlyWhatThatUserMayWrite) {
  if (::geteuid() != 0) GTEST_SKIP() << "running as another user needs root";
  // A folder that everyone may write, as /tmp is, with root's configuration.
  fs::permissions(dir_, fs::perms::all);
  const ConfigRecord record = MakeRecord();
  PutRecord("VANTOREL.CFG", record);
  ::chmod(Path("VANTOREL.CFG").c_str(), 0644);
  Put(Path("CONFIG.TXT"), "Sound True\r\n");
  ::chmod(Path("CONFIG.TXT").c_str(), 0644);
  RunResult r = Run({"I"}, "C", "", RLIM_INFINITY, support::RunAs::Nobody);
  EXPECT_EQ(r.exit_code, 1) << r.out;
  EXPECT_TRUE(EndsWithErrorOpening(r.out, "VANTOREL.CFG")) << r.out;
  EXPECT_EQ(r.err, "v-cfg: VANTOREL.CFG: Permission denied\n");
  EXPECT_EQ(Slurp(Path("VANTOREL.CFG")), Bytes(record));

  // A link that the other user put in the configuration's place is not
  // followed by root.
  fs::create_directory(Path("root"));
  PutRecord("root/VANTOREL.CFG", record);
  fs::remove(Path("VANTOREL.CFG"));
  fs::create_symlink("root/VANTOREL.CFG", Path("VANTOREL.CFG"));
  ASSERT_EQ(::lchown(Path("VANTOREL.CFG").c_str(), kNobody, kNogroup), 0);
  r = Run({"I"});
  EXPECT_EQ(r.exit_code, 1) << r.out;
  EXPECT_TRUE(EndsWithErrorOpening(r.out, "VANTOREL.CFG")) << r.out;
  EXPECT_EQ(Slurp(Path("root/VANTOREL.CFG")), Bytes(record));
}

TEST_F(VcfgFiles, AFolderThatCannotBeWrittenSaysWhy) {
  if (::geteuid() != 0) GTEST_SKIP() << "running as another user needs root";
  fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  PutRecord("VANTOREL.CFG", MakeRecord());
  ::chown(Path("VANTOREL.CFG").c_str(), kNobody, kNogroup);  // the user's own file, in a folder of root's
  Put(Path("CONFIG.TXT"), "");
  const RunResult r = Run({"I"}, "C", "", RLIM_INFINITY, support::RunAs::Nobody);
  EXPECT_EQ(r.exit_code, 1) << r.out;
  EXPECT_TRUE(EndsWithErrorOpening(r.out, "VANTOREL.CFG")) << r.out;
  EXPECT_EQ(r.err, "v-cfg: VANTOREL.CFG: Permission denied\n");
  EXPECT_EQ(Listing(), (std::vector<std::string>{"CONFIG.TXT", "VANTOREL.CFG"}));
}

TEST_F(VcfgFiles, AVeryLongLineCountsOnlyItsStart) {
  // 64 MiB in one line without a line end: the values at its start are
  // taken, the rest streams by.
  PutRecord("VANTOREL.CFG", MakeRecord());
  Put(Path("CONFIG.TXT"), "Sound True " + std::string(64 << 20, 'x'));
  const RunResult r = Run({"I"});
  ASSERT_EQ(r.exit_code, 0) << r.out.substr(0, 400);
  EXPECT_EQ(SoundFlagOf(Slurp(Path("VANTOREL.CFG"))), 1);
}

}  // namespace
}  // namespace cfgtool::testing

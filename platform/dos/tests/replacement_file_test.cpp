#include "platform/dos/replacement_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/dos/file_place.h"
#include "platform/dos/io_failure.h"
#include "platform/dos/tests/reason_line.h"
#include "tests/support/temp_tree.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using platform::testing::TempTree;

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Put(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::span<const uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

FilePlace PlaceOf(const std::string& path, NameRule rule = NameRule::NewName) {
  uint16_t error = 0;
  std::optional<FilePlace> place = FilePlace::Of(path, rule, &error);
  EXPECT_TRUE(place) << path << " error " << error;
  return place ? std::move(*place) : FilePlace();
}

FileIdentity IdentityOf(const std::string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return IdentityFromStat(st);
}

TEST(ReplacementFile, TheOldFileStaysUntilTheCommitAndKeepsItsMode) {
  TempTree t;
  Put(t.Path("conf.cfg"), "old contents");
  ::chmod(t.Path("conf.cfg").c_str(), 0640);
  uint16_t error = 0;
  auto file = ReplacementFile::Create(PlaceOf(t.Path("conf.cfg")), {}, &error);
  ASSERT_TRUE(file);
  EXPECT_EQ(file->Write("new"), dos_error::kNone);
  EXPECT_EQ(Slurp(t.Path("conf.cfg")), "old contents");
  EXPECT_EQ(Names(t.Root()), std::vector<std::string>{"conf.cfg"}) << "the new file has no name yet";
  EXPECT_EQ(file->Commit(), dos_error::kNone);
  EXPECT_EQ(Slurp(t.Path("conf.cfg")), "new");
  struct stat st;
  ASSERT_EQ(::stat(t.Path("conf.cfg").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(Names(t.Root()), std::vector<std::string>{"conf.cfg"});
}

TEST(ReplacementFile, AFailedOrAbandonedWriteLeavesTheOldFileAlone) {
  TempTree t;
  Put(t.Path("out.txt"), "earlier output");
  uint16_t error = 0;
  {
    auto file = ReplacementFile::Create(PlaceOf(t.Path("out.txt")), {}, &error);
    ASSERT_TRUE(file);
    file->Write("half of it");
  }
  EXPECT_EQ(Slurp(t.Path("out.txt")), "earlier output");
  EXPECT_EQ(Names(t.Root()), std::vector<std::string>{"out.txt"});

  // A write that runs into a full disk: the file size limit of a child.
  const pid_t child = ::fork();
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    const struct rlimit limit = {4, 4};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    auto file = ReplacementFile::Create(PlaceOf(t.Path("out.txt")), {}, &error);
    const uint16_t written = file ? file->Write("more than four bytes") : 0;
    const uint16_t committed = file ? file->Commit() : 0;
    ::_exit(written == dos_error::kDiskFull && committed == dos_error::kDiskFull ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(Slurp(t.Path("out.txt")), "earlier output");
  EXPECT_EQ(Names(t.Root()), std::vector<std::string>{"out.txt"});
}

TEST(ReplacementFile, RefusesWhatAnInPlaceWriteCouldNotWrite) {
  TempTree t;
  t.Dir("dir");
  t.Fifo("fifo");
  Put(t.Path("ro.cfg"), "keep me");
  ::chmod(t.Path("ro.cfg").c_str(), 0444);
  struct Case {
    std::string name;
    uint16_t error;
  };
  const Case cases[] = {{"dir", dos_error::kAccessDenied}, {"fifo", dos_error::kAccessDenied},
                        {"ro.cfg", dos_error::kAccessDenied}};
  for (const Case& c : cases) {
    uint16_t error = 0;
    EXPECT_FALSE(ReplacementFile::Create(PlaceOf(t.Path(c.name)), {}, &error)) << c.name;
    EXPECT_EQ(error, c.error) << c.name;
  }
  EXPECT_EQ(Slurp(t.Path("ro.cfg")), "keep me");
  EXPECT_EQ(Names(t.Root()), (std::vector<std::string>{"dir", "fifo", "ro.cfg"}));
}

TEST(ReplacementFile, ALinkInThePlaceIsReplacedNeverWrittenThrough) {
  TempTree t;
  Put(t.Path("victim"), "not yours");
  t.Link("PLING.WAV", t.Path("victim"));
  EXPECT_EQ(ReplaceFileWith(PlaceOf(t.Path("PLING.WAV")), {}, Bytes("decoded")), dos_error::kNone);
  EXPECT_EQ(Slurp(t.Path("victim")), "not yours");
  EXPECT_FALSE(fs::is_symlink(t.Path("PLING.WAV")));
  EXPECT_EQ(Slurp(t.Path("PLING.WAV")), "decoded");
}

TEST(ReplacementFile, AnInputIsNeverTheOutputThroughAnyName) {
  TempTree t;
  Put(t.Path("VANTOREL.CFG"), "the configuration");
  ::link(t.Path("VANTOREL.CFG").c_str(), t.Path("hard.cfg").c_str());
  t.Link("soft.cfg", t.Path("VANTOREL.CFG"));
  const ReplaceChecks checks{.must_be = std::nullopt, .inputs = {IdentityOf(t.Path("VANTOREL.CFG"))}};
  for (const char* name : {"VANTOREL.CFG", "hard.cfg", "soft.cfg"}) {
    uint16_t error = 0;
    EXPECT_FALSE(ReplacementFile::Create(PlaceOf(t.Path(name)), checks, &error)) << name;
    EXPECT_EQ(error, dos_error::kSharingViolation) << name;
    EXPECT_EQ(testing::ReasonLine(name), std::string(ProgramName()) + ": " + name + ": the same file as an input");
  }
  // Under another case the name is another file.
  EXPECT_EQ(ReplaceFileWith(PlaceOf(t.Path("vantorel.cfg")), checks, Bytes("text")), dos_error::kNone);
  EXPECT_EQ(Slurp(t.Path("VANTOREL.CFG")), "the configuration");
}

TEST(ReplacementFile, ANameSwappedDuringTheRunIsNotReplaced) {
  // The configuration was read as one file; before the store another user
  // puts a link to root's file (or a file of their own) in its place.
  for (bool as_link : {true, false}) {
    TempTree t;
    Put(t.Path("VANTOREL.CFG"), "read at the start");
    Put(t.Path("roots-file"), "root's own");
    const ReplaceChecks checks{.must_be = IdentityOf(t.Path("VANTOREL.CFG")), .inputs = {}};
    uint16_t error = 0;
    auto file = ReplacementFile::Create(PlaceOf(t.Path("VANTOREL.CFG"), NameRule::Find), checks, &error);
    ASSERT_TRUE(file);
    file->Write("the new record");
    fs::remove(t.Path("VANTOREL.CFG"));
    if (as_link) {
      t.Link("VANTOREL.CFG", t.Path("roots-file"));
    } else {
      Put(t.Path("VANTOREL.CFG"), "planted");
    }
    EXPECT_EQ(file->Commit(), dos_error::kAccessDenied) << as_link;
    EXPECT_EQ(Slurp(t.Path("roots-file")), "root's own");
    EXPECT_EQ(Slurp(t.Path("VANTOREL.CFG")), as_link ? "root's own" : "planted");
    EXPECT_EQ(Names(t.Root()), (std::vector<std::string>{"VANTOREL.CFG", "roots-file"}));
  }
}

TEST(ReplacementFile, WhatKilledRunsLeftOfTheFileIsRemovedByTheNextWrite) {
  TempTree t;
  Put(t.Path("VANTOREL.CFG"), "old");
  // A process that has ended, and one that still runs (this one's parent).
  const pid_t ended = ::fork();
  if (ended == 0) ::_exit(0);
  ::waitpid(ended, nullptr, 0);
  const std::string stray = ".VANTOREL.CFG." + std::to_string(ended) + "-0badf00d.tmp";
  const std::string running = ".VANTOREL.CFG." + std::to_string(::getppid()) + "-00c0ffee.tmp";
  const std::string other_file = ".OTHER.CFG." + std::to_string(ended) + "-0badf00d.tmp";
  for (const std::string& name : {stray, running, other_file}) Put(t.Path(name), "16777 bytes once");
  EXPECT_EQ(ReplaceFileWith(PlaceOf(t.Path("VANTOREL.CFG")), {}, Bytes("new")), dos_error::kNone);
  std::vector<std::string> kept = {running, other_file, "VANTOREL.CFG"};
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(Names(t.Root()), kept);
}

TEST(FilePlace, LinksAreFollowedOnlyWhenTheUsersOwn) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a link to another user needs root";
  TempTree t;
  t.Dir("shared", 01777);
  Put(t.Path("roots-file"), "root's own");
  t.Link("shared/mine.cfg", t.Path("roots-file"));
  t.Link("shared/theirs.cfg", t.Path("roots-file"));
  ASSERT_EQ(::lchown(t.Path("shared/theirs.cfg").c_str(), 65534, 65534), 0);
  uint16_t error = 0;
  auto mine = PlaceOf(t.Path("shared/mine.cfg"), NameRule::Find).Followed(&error);
  ASSERT_TRUE(mine);
  EXPECT_EQ(mine->Name(), "roots-file");
  EXPECT_FALSE(PlaceOf(t.Path("shared/theirs.cfg"), NameRule::Find).Followed(&error));
  EXPECT_EQ(error, dos_error::kAccessDenied);

  // The same link in a folder of that user's that no one else can change.
  t.Dir("home", 0755);
  t.Link("home/theirs.cfg", t.Path("roots-file"));
  ASSERT_EQ(::lchown(t.Path("home/theirs.cfg").c_str(), 65534, 65534), 0);
  ASSERT_EQ(::chown(t.Path("home").c_str(), 65534, 65534), 0);
  EXPECT_TRUE(PlaceOf(t.Path("home/theirs.cfg"), NameRule::Find).Followed(&error));
}

}  // namespace
}  // namespace platform

/*
 * Runs the replacement of whole files against real folders and reads the result back through the
 * file system. A test names a target with PlaceOf, creates a ReplacementFile for it, writes, and
 * then commits or drops it; ReplaceFileWith does this in one call. Contents, folder listings,
 * modes and attributes are compared before and after, so a leftover temporary name or a lost
 * permission shows up. The way of making new files and the notice writer are process-wide state:
 * Way resets the first, and Notices() installs the second and hands out one shared list. Cases
 * that need root, a mount or ACL support skip themselves where these are lacking.
 */
#include "platform/dos/replacement_file.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <iostream>
#include <optional>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/dos/file_place.h"
#include "platform/dos/io_failure.h"
#include "platform/dos/tests/reason_line.h"
#include "tests/support/file_protection.h"
#include "tests/support/mounted_folder.h"
#include "tests/support/temp_tree.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using platform::testing::TempTree;

// A file that cannot be opened reads as "", the same as an empty one, so the tests compare with
// contents that are not empty.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Truncates what was there and follows a link in the place. The temporary stream is closed at the
// end of the statement, so the bytes can be read by the next one.
void Put(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Sorted, because a directory iterator gives no fixed order. Names that start with a dot are
// listed too, which is how a leftover temporary file makes a comparison fail.
std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A view without a copy: the text has to outlive the span, as the string literals passed here do.
std::span<const uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// A place that cannot be found is recorded as a failure of the test, yet the test runs on with an
// empty FilePlace.
FilePlace PlaceOf(const std::string& path, NameRule rule = NameRule::NewName) {
  uint16_t error = 0;
  std::optional<FilePlace> place = FilePlace::Of(path, rule, &error);
  EXPECT_TRUE(place) << path << " error " << error;
  return place ? std::move(*place) : FilePlace();
}

// stat follows links, so a symbolic link gives the identity of the file it leads to.
FileIdentity IdentityOf(const std::string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return IdentityFromStat(st);
}

// The mask keeps the set-id and sticky bits besides the nine permission bits, so a stray one would
// fail the comparison.
mode_t ModeOf(const std::string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

// The notices of the writes, caught instead of written.
std::vector<std::string>& Notices() {
  // One list for the whole process: a test clears it before the write it looks at. Each call also
  // installs the writer again, which matters after ReasonLine has put its own in place.
  static std::vector<std::string> lines;
  SetNoticeWriter([](const NoticeText& text) { lines.emplace_back(NoticeLine(text)); });
  return lines;
}

// Every test that chooses a way of making new files takes the unnamed way
// again when it ends.
struct Way {
  explicit Way(bool unnamed) { SetUnnamedFilesAllowed(unnamed); }
  // Sets the default, not the value found before, so two of these must not be nested.
  ~Way() { SetUnnamedFilesAllowed(true); }
};

// The file that this process has open in `folder` and no name leads to:
// the stat of an O_TMPFILE file ("/folder/#123 (deleted)").
std::optional<struct stat> UnnamedFileIn(const std::string& folder) {
  for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
    // The error code keeps an entry that vanishes during the walk, such as a descriptor closed
    // meanwhile, from throwing; it is passed over below.
    std::error_code error;
    const std::string target = fs::read_symlink(entry.path(), error).string();
    if (error || !target.starts_with(folder + "/#") || !target.ends_with(" (deleted)")) continue;
    struct stat st;
    // Following the /proc entry reaches the open file itself, which works although its path no
    // longer leads anywhere.
    if (::stat(entry.path().c_str(), &st) == 0) return st;
  }
  return std::nullopt;
}

TEST(ReplacementFile, TheOldFileStaysUntilTheCommitAndKeepsItsMode) {
  TempTree t;
  Put(t.Path("conf.cfg"), "old contents");
  ::chmod(t.Path("conf.cfg").c_str(), 0640);
  uint16_t error = 0;
  auto file = ReplacementFile::Create(PlaceOf(t.Path("conf.cfg")), {}, &error);
  ASSERT_TRUE(file);
  EXPECT_EQ(file->Write("new"), dos_error::kNone);
  // Read by name between the write and the commit: whoever opens the file at this point still gets
  // the complete old contents.
  EXPECT_EQ(Slurp(t.Path("conf.cfg")), "old contents");
  EXPECT_EQ(Names(t.Root()), std::vector<std::string>{"conf.cfg"}) << "the new file has no name yet";
  EXPECT_EQ(file->Commit(), dos_error::kNone);
  EXPECT_EQ(Slurp(t.Path("conf.cfg")), "new");
  struct stat st;
  ASSERT_EQ(::stat(t.Path("conf.cfg").c_str(), &st), 0);
  // 0640 was set by hand before the write, so it must have been carried over from the old file;
  // the new one is not simply made with the default mode.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(Names(t.Root()), std::vector<std::string>{"conf.cfg"});
}

TEST(ReplacementFile, AFailedOrAbandonedWriteLeavesTheOldFileAlone) {
  TempTree t;
  Put(t.Path("out.txt"), "earlier output");
  uint16_t error = 0;
  {
    // Leaves the scope without a commit, so the destructor alone has to discard what was written.
    auto file = ReplacementFile::Create(PlaceOf(t.Path("out.txt")), {}, &error);
    ASSERT_TRUE(file);
    file->Write("half of it");
  }
  EXPECT_EQ(Slurp(t.Path("out.txt")), "earlier output");
  EXPECT_EQ(Names(t.Root()), std::vector<std::string>{"out.txt"});

  // A write that runs into a full disk: the file size limit of a child.
  const pid_t child = ::fork();
  // The limit and the ignored signal stay in the child. It leaves through _exit, so neither the
  // destructors of this test nor the exit handlers of the parent's copy run there.
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    // Of the 20 bytes written below, 4 fit. With SIGXFSZ ignored, the write beyond them fails with
    // an error instead of killing the child.
    const struct rlimit limit = {4, 4};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    auto file = ReplacementFile::Create(PlaceOf(t.Path("out.txt")), {}, &error);
    const uint16_t written = file ? file->Write("more than four bytes") : 0;
    // The commit after a failed write must report that failure again and leave the name alone.
    // Without a file both values stay 0, and the child exits with 1.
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
  // Mode 0444 has to be refused by the code itself: a rename asks for write permission on the
  // folder, not on the file it replaces, and root could write the file anyway.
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
  // The refusals have made nothing: a temporary file created before the check would be listed
  // here.
  EXPECT_EQ(Names(t.Root()), (std::vector<std::string>{"dir", "fifo", "ro.cfg"}));
}

TEST(ReplacementFile, ALinkInThePlaceIsReplacedNeverWrittenThrough) {
  TempTree t;
  Put(t.Path("victim"), "not yours");
  // Opening PLING.WAV for writing would follow the link and change "victim". The replacement takes
  // the place of the link itself, so the target keeps its contents.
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
  // The input is given by identity rather than by name, which is what lets the hard link and the
  // symbolic link below be recognised as the same file.
  const ReplaceChecks checks{.must_be = std::nullopt, .inputs = {IdentityOf(t.Path("VANTOREL.CFG"))}};
  for (const char* name : {"VANTOREL.CFG", "hard.cfg", "soft.cfg"}) {
    uint16_t error = 0;
    EXPECT_FALSE(ReplacementFile::Create(PlaceOf(t.Path(name)), checks, &error)) << name;
    EXPECT_EQ(error, dos_error::kSharingViolation) << name;
    // Asked right after the refusal, since a later failure would leave another reason.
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
    // must_be ties the replacement to the file that was read. Nothing is swapped yet when Create
    // runs, so it succeeds, and it is the commit that has to find the difference.
    const ReplaceChecks checks{.must_be = IdentityOf(t.Path("VANTOREL.CFG")), .inputs = {}};
    uint16_t error = 0;
    auto file = ReplacementFile::Create(PlaceOf(t.Path("VANTOREL.CFG"), NameRule::Find), checks, &error);
    ASSERT_TRUE(file);
    file->Write("the new record");
    // The swap comes after the write and before the commit, the latest moment this test can reach.
    // A check made in Create alone would miss it.
    fs::remove(t.Path("VANTOREL.CFG"));
    if (as_link) {
      t.Link("VANTOREL.CFG", t.Path("roots-file"));
    } else {
      Put(t.Path("VANTOREL.CFG"), "planted");
    }
    EXPECT_EQ(file->Commit(), dos_error::kAccessDenied) << as_link;
    EXPECT_EQ(Slurp(t.Path("roots-file")), "root's own");
    // Slurp follows the link, so "root's own" shows that the link is still in place and was not
    // replaced by the new record.
    EXPECT_EQ(Slurp(t.Path("VANTOREL.CFG")), as_link ? "root's own" : "planted");
    // Checked while the refused file object is still alive: the commit itself must leave no
    // temporary name behind.
    EXPECT_EQ(Names(t.Root()), (std::vector<std::string>{"VANTOREL.CFG", "roots-file"}));
  }
}

TEST(ReplacementFile, WhatKilledRunsLeftOfTheFileIsRemovedByTheNextWrite) {
  TempTree t;
  Put(t.Path("VANTOREL.CFG"), "old");
  // A process that has ended, and one that still runs (this one's parent).
  const pid_t ended = ::fork();
  // The wait that follows reaps the child. Until then it would be a zombie, whose process number
  // still counts as existing.
  if (ended == 0) ::_exit(0);
  ::waitpid(ended, nullptr, 0);
  // The name is a dot, the target's name, the process number in decimal, eight hex digits and
  // ".tmp". The process number tells a leftover from a write still under way, and the target's
  // name tells whose it is.
  const std::string stray = ".VANTOREL.CFG." + std::to_string(ended) + "-0badf00d.tmp";
  const std::string running = ".VANTOREL.CFG." + std::to_string(::getppid()) + "-00c0ffee.tmp";
  const std::string other_file = ".OTHER.CFG." + std::to_string(ended) + "-0badf00d.tmp";
  for (const std::string& name : {stray, running, other_file}) Put(t.Path(name), "16777 bytes once");
  EXPECT_EQ(ReplaceFileWith(PlaceOf(t.Path("VANTOREL.CFG")), {}, Bytes("new")), dos_error::kNone);
  // Just the stray goes: "running" belongs to a live process, and "other_file" to another target,
  // although its process has ended.
  std::vector<std::string> kept = {running, other_file, "VANTOREL.CFG"};
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(Names(t.Root()), kept);
}

// No one but its owner can open the new file while it is written, so no
// one else keeps a handle to what it becomes; it gets the old file's mode
// only when it is complete.
TEST(ReplacementFile, TheNewFileIsPrivateUntilItIsNamed) {
  for (bool unnamed : {true, false}) {
    Way way(unnamed);
    TempTree t;
    Put(t.Path("CONFIG.TXT"), "old");
    ::chmod(t.Path("CONFIG.TXT").c_str(), 0644);
    uint16_t error = 0;
    auto file = ReplacementFile::Create(PlaceOf(t.Path("CONFIG.TXT")), {}, &error);
    ASSERT_TRUE(file);
    file->Write("AutoPwd__1 secret");
    std::optional<struct stat> made;
    // In the named way the temporary file is the one entry besides CONFIG.TXT. In the unnamed way
    // there is none, and the file has to be found through the process's own descriptors.
    for (const std::string& name : Names(t.Root())) {
      struct stat st;
      if (name != "CONFIG.TXT" && ::stat(t.Path(name).c_str(), &st) == 0) made = st;
    }
    if (unnamed) {
      EXPECT_FALSE(made) << "no name leads to it";
      made = UnnamedFileIn(t.Root());
    }
    ASSERT_TRUE(made) << unnamed;
    // The old file is 0644, so 0600 shows that its wider mode has not been applied before the
    // commit.
    EXPECT_EQ(made->st_mode & 07777, 0600u) << unnamed;
    EXPECT_EQ(made->st_uid, ::geteuid());
    EXPECT_EQ(file->Commit(), dos_error::kNone);
    EXPECT_EQ(ModeOf(t.Path("CONFIG.TXT")), 0644u) << unnamed;
    EXPECT_EQ(Names(t.Root()), std::vector<std::string>{"CONFIG.TXT"});
  }
}

// Owner, group, mode, the ACL with its named user and mask, and a user
// attribute come through a rewrite unchanged, on every file system and
// both ways (FUSE has no O_TMPFILE: always the named way there).
TEST(ReplacementFile, KeepsOwnerAclAndEveryExtendedAttribute) {
  using Kind = support::MountedFolder::Kind;
  // The kinds differ in what they support, so each is tried where it can be mounted. One that
  // cannot be is reported and passed over without failing the others.
  for (Kind kind : {Kind::Tmpfs, Kind::Ext4, Kind::Fuse}) {
    support::MountedFolder folder(kind);
    if (!folder.NotMounted().empty()) {
      std::cout << "not tested: " << folder.NotMounted() << "\n";
      continue;
    }
    for (bool unnamed : {true, false}) {
      Way way(unnamed);
      const std::string path = folder.Path("CONFIG.TXT");
      Put(path, "old");
      ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
      ASSERT_TRUE(support::SetAttribute(path, support::kAccessAcl, support::AclWithNamedUser(1)));
      ASSERT_TRUE(support::SetAttribute(path, "user.note", "keep me"));
      const support::Protection before = support::ProtectionOf(path);
      // With an ACL that has a mask, the group bits of st_mode show the mask, not the rights of
      // the owning group. Checking it first proves that the ACL took hold before the rewrite.
      ASSERT_EQ(before.mode, 0660u) << "the group's bits are the mask";
      Notices().clear();
      EXPECT_EQ(ReplaceFileWith(PlaceOf(path), {}, Bytes("new")), dos_error::kNone);
      EXPECT_EQ(Slurp(path), "new");
      // Compares everything that Protection records in one go, so the old state must be taken
      // before the write.
      EXPECT_EQ(support::ProtectionOf(path), before) << static_cast<int>(kind) << " unnamed " << unnamed;
      EXPECT_EQ(Notices(), std::vector<std::string>{});
      std::vector<std::string> left = Names(folder.Path());
      // An ext4 file system is made with this folder; it is not a leftover of the write.
      std::erase(left, "lost+found");
      EXPECT_EQ(left, std::vector<std::string>{"CONFIG.TXT"}) << static_cast<int>(kind);
      // Lets the second way start from a newly made file instead of the result of the first.
      fs::remove(path);
    }
  }
}

// What the new file cannot be given is named in one line once it is in
// place: here a FUSE mount that reads attributes but takes none.
TEST(ReplacementFile, WhatCouldNotBeKeptIsNamedInOneLine) {
  support::MountedFolder folder(support::MountedFolder::Kind::Fuse, {"--xattr-ro"});
  if (!folder.NotMounted().empty()) GTEST_SKIP() << folder.NotMounted();
  const std::string path = folder.Path("CONFIG.TXT");
  Put(path, "old");
  // The folder behind the mount. The attributes are set there because the mount refuses to set
  // them, while reading through the mount still shows them.
  const std::string source = fs::path(folder.Path()).parent_path().string() + "/source/CONFIG.TXT";
  ASSERT_TRUE(support::SetAttribute(source, support::kAccessAcl, support::AclWithNamedUser(1)));
  ASSERT_TRUE(support::SetAttribute(source, "user.note", "keep me"));
  Notices().clear();
  ReplaceChecks checks;
  // The name to use in notices. It differs in case from the real one, so the line below proves
  // which of the two was taken.
  checks.shown_name = "config.txt";
  EXPECT_EQ(ReplaceFileWith(PlaceOf(path), checks, Bytes("new")), dos_error::kNone);
  EXPECT_EQ(Slurp(path), "new");
  // Has to stop the test here, as the next line takes the first element.
  ASSERT_EQ(Notices().size(), 1u);
  const std::string& line = Notices()[0];
  const std::string start = std::string(ProgramName()) + ": config.txt: could not keep its ";
  EXPECT_TRUE(line.starts_with(start)) << line;
  EXPECT_NE(line.find("ACL"), std::string::npos) << line;
  EXPECT_NE(line.find("user.note"), std::string::npos) << line;
}

// Another user who may write a shared file replaces it with a file of
// their own: what a rename cannot keep is said.
TEST(ReplacementFile, AnotherUsersRewriteSaysTheOwnerWasNotKept) {
  if (::geteuid() != 0) GTEST_SKIP() << "running as another user needs root";
  TempTree t;
  ::chmod(t.Root().c_str(), 0755);
  t.Dir("shared", 0777);
  Put(t.Path("shared/notes.txt"), "old");
  ::chmod(t.Path("shared/notes.txt").c_str(), 0666);
  const pid_t child = ::fork();
  if (child == 0) {
    // The groups go first: once setuid has given up root, the process may no longer change them.
    // Exit code 2 tells a failed switch of user from a failed check.
    if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
    Notices().clear();
    const bool written = ReplaceFileWith(PlaceOf(t.Path("shared/notes.txt")), {}, Bytes("new")) == dos_error::kNone;
    // Compared in the child, because the list it fills is its own copy after the fork. With no
    // shown_name set, the notice uses the file's own name.
    const std::string expected = std::string(ProgramName()) + ": notes.txt: could not keep its owner, group";
    ::_exit(written && Notices() == std::vector<std::string>{expected} ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(Slurp(t.Path("shared/notes.txt")), "new");
  // 0666 without the group bits 0060 is 0606. The new file has another group, which must not gain
  // the rights meant for the old one.
  EXPECT_EQ(ModeOf(t.Path("shared/notes.txt")), 0606u) << "no group's bits for a group it no longer has";
}

TEST(ReplacementFile, TheOtherHardLinksOfTheOldFileAreNamed) {
  for (int others : {1, 2}) {
    TempTree t;
    Put(t.Path("VANTOREL.CFG"), "old");
    for (int i = 0; i < others; ++i) {
      // The old file then has others + 1 links. The replaced name is one of them, so a link count
      // of 3 is told as 2 other links.
      ASSERT_EQ(::link(t.Path("VANTOREL.CFG").c_str(), t.Path("copy" + std::to_string(i)).c_str()), 0);
    }
    Notices().clear();
    ReplaceChecks checks;
    checks.shown_name = "vantorel.cfg";
    EXPECT_EQ(ReplaceFileWith(PlaceOf(t.Path("VANTOREL.CFG")), checks, Bytes("new")), dos_error::kNone);
    EXPECT_EQ(Slurp(t.Path("VANTOREL.CFG")), "new");
    // The rename moves one name to the new file; the remaining links still lead to the old one.
    EXPECT_EQ(Slurp(t.Path("copy0")), "old");
    const std::string expected = others == 1 ? "its 1 other hard link keeps the old contents"
                                             : "its 2 other hard links keep the old contents";
    EXPECT_EQ(Notices(), std::vector<std::string>{std::string(ProgramName()) + ": vantorel.cfg: " + expected});
  }
}

// A new file gets the permissions open(2) would give it: the umask, or the
// folder's default ACL; and none that the file it is derived from lacks.
TEST(ReplacementFile, ANewFileGetsWhatOpenWouldGiveAndNoMoreThanItsSource) {
  struct Case {
    mode_t umask, requested;
    std::optional<mode_t> privacy_of;
    bool default_acl;
    mode_t mode;
  };
  // Without an ACL the result is requested & ~umask, cut to the bits of privacy_of if given: 0666
  // under 022 gives 0644, and with 0600 that leaves 0600; 0666 under 002 gives 0664, and with 0640
  // that leaves 0640.
  const Case cases[] = {
      {022, 0666, std::nullopt, false, 0644},
      {077, 0666, std::nullopt, false, 0600},
      {022, 0755, std::nullopt, false, 0755},
      {022, 0666, 0600, false, 0600},
      {002, 0666, 0640, false, 0640},
      {077, 0666, std::nullopt, true, 0660},  // the default ACL's mask, whatever the umask
  };
  for (const Case& c : cases) {
    TempTree t;
    if (c.default_acl && !support::SetAttribute(t.Root(), support::kDefaultAcl, support::AclWithNamedUser(1))) {
      std::cout << "not tested: no default ACL here\n";
      continue;
    }
    // The umask belongs to the whole process, so it is put back right after the write, before the
    // result is checked.
    const mode_t saved = ::umask(c.umask);
    ReplaceChecks checks;
    checks.new_file_mode = c.requested;
    checks.privacy_of = c.privacy_of;
    EXPECT_EQ(ReplaceFileWith(PlaceOf(t.Path("CONFIG.TXT")), checks, Bytes("new")), dos_error::kNone);
    ::umask(saved);
    EXPECT_EQ(ModeOf(t.Path("CONFIG.TXT")), c.mode) << std::oct << c.umask << " " << c.requested;
  }
}

TEST(FilePlace, LinksAreFollowedOnlyWhenTheUsersOwn) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a link to another user needs root";
  TempTree t;
  // Anyone may add names to this folder, so a link found in it may have been put there by another
  // user.
  t.Dir("shared", 01777);
  Put(t.Path("roots-file"), "root's own");
  t.Link("shared/mine.cfg", t.Path("roots-file"));
  t.Link("shared/theirs.cfg", t.Path("roots-file"));
  // lchown changes the owner of the link itself; chown would follow it and give away roots-file.
  ASSERT_EQ(::lchown(t.Path("shared/theirs.cfg").c_str(), 65534, 65534), 0);
  uint16_t error = 0;
  auto mine = PlaceOf(t.Path("shared/mine.cfg"), NameRule::Find).Followed(&error);
  ASSERT_TRUE(mine);
  // The place that comes back is that of the target, so a later replacement would leave the link
  // standing.
  EXPECT_EQ(mine->Name(), "roots-file");
  EXPECT_FALSE(PlaceOf(t.Path("shared/theirs.cfg"), NameRule::Find).Followed(&error));
  EXPECT_EQ(error, dos_error::kAccessDenied);

  // The same link in a folder of that user's that no one else can change.
  t.Dir("home", 0755);
  t.Link("home/theirs.cfg", t.Path("roots-file"));
  ASSERT_EQ(::lchown(t.Path("home/theirs.cfg").c_str(), 65534, 65534), 0);
  // Link and folder now have the same owner, and 0755 lets no other user write there. That makes
  // the difference from "shared", where a link of the same owner is refused.
  ASSERT_EQ(::chown(t.Path("home").c_str(), 65534, 65534), 0);
  EXPECT_TRUE(PlaceOf(t.Path("home/theirs.cfg"), NameRule::Find).Followed(&error));
}

}  // namespace
}  // namespace platform

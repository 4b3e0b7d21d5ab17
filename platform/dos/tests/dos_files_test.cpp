/*
 * Checks how typed names are resolved to entries on disk, and how files are found, opened, read,
 * written and refused. The tests create their entries in a scratch folder and use names relative
 * to it. Resolution is tested through tables that ExpectResolutions runs; the tests of finding and
 * opening look at the DOS error number and, for OpenRegular, also at the line of text that gives
 * the reason.
 */
#include "platform/dos/dos_files.h"

#include "platform/dos/io_failure.h"
#include "platform/dos/tests/reason_line.h"
#include "platform/dos/tests/scratch_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

namespace platform {
namespace {

namespace fs = std::filesystem;
using testing::ScratchDir;

// One row of a resolution table. linux_path is expected even where found is false: it is then the
// path that a file of this name would get, with the spelling on disk for those folders that
// matched.
struct Resolution {
  const char* dos_path;
  NameRule rule;
  const char* linux_path;
  bool found;
};

// The messages include the rule because the same typed name appears under several rules, with
// different results.
void ExpectResolutions(std::span<const Resolution> cases) {
  for (const Resolution& c : cases) {
    const PathResolution resolved = ResolvePathDetailed(c.dos_path, c.rule);
    EXPECT_EQ(resolved.linux, c.linux_path) << c.dos_path << " rule " << static_cast<int>(c.rule);
    EXPECT_EQ(resolved.found, c.found) << c.dos_path << " rule " << static_cast<int>(c.rule);
  }
}

TEST_F(ScratchDir, NamesResolveExactFirstThenToTheOnlyMatchIgnoringCase) {
  Put("my.cfg", "x");
  Put("Data/Sub/x.txt", "x");
  Put("\xC3\xA4.txt", "x");            // "ä.txt"
  Put("\xE6\x97\xA5.cfg", "x");        // a name without code page 437 form
  Put("ab", "x");
  Put("AB", "x");
  const Resolution cases[] = {
      {"MY.CFG", NameRule::Find, "my.cfg", true},
      {"my.cfg", NameRule::Find, "my.cfg", true},
      {"C:MY.CFG", NameRule::Find, "my.cfg", true},
      {"DATA\\SUB\\X.TXT", NameRule::Find, "Data/Sub/x.txt", true},
      {"data/sub\\X.txt", NameRule::Find, "Data/Sub/x.txt", true},
      {"DATA\\\\SUB\\X.TXT", NameRule::Find, "Data/Sub/x.txt", true},
      {"\xC3\x84.TXT", NameRule::Find, "\xC3\xA4.txt", true},      // "Ä.TXT": national letters fold
      {"\x8E.TXT", NameRule::Find, "\x8E.TXT", false},              // not UTF-8: only itself
      {"\xE6\x97\xA5.CFG", NameRule::Find, "\xE6\x97\xA5.cfg", true},  // ASCII letters fold
      {"ab", NameRule::Find, "ab", true},
      {"AB", NameRule::Find, "AB", true},
      {"Ab", NameRule::Find, "Ab", false},  // two matches, neither exact: none
      {"NEW.TXT", NameRule::Find, "NEW.TXT", false},
      {"DATA\\NEW\\Y.TXT", NameRule::Find, "Data/NEW/Y.TXT", false},
      {"C:", NameRule::Find, ".", true},
      {"MY.CFG", NameRule::NewName, "MY.CFG", false},
      {"data\\sub\\X.TXT", NameRule::NewName, "Data/Sub/X.TXT", false},
      {"data\\sub\\x.txt", NameRule::NewName, "Data/Sub/x.txt", true},
      {"data\\sub\\x.txt", NameRule::Exact, "data/sub/x.txt", false},
      {"Data/Sub/x.txt", NameRule::Exact, "Data/Sub/x.txt", true},
  };
  ExpectResolutions(cases);
}

// A name on disk that holds "\" or starts with a drive letter is taken as
// typed before the DOS reading of it; where there is none, DOS syntax.
TEST_F(ScratchDir, ANameOnDiskAsTypedComesBeforeDosSyntax) {
  // Some names have both readings here: foo\bar is a folder of its own and also the path foo/bar.
  // Others, such as only\bar, have just the DOS one.
  Put("foo\\bar/in.txt", "x");  // a folder "foo\bar"
  Put("foo/bar/in.txt", "x");
  Put("a\\b\\c", "x");          // one file, two backslashes in its name
  Put("a/b/other", "x");
  Put("C:notes.txt", "x");
  Put("d:\\x/y", "x");          // a folder "d:\x"
  Put("only/bar", "x");
  // A literal match may cover only the first part of a path: foo\bar\in.txt takes the folder
  // foo\bar and then finds in.txt inside it, and d:\x\y becomes d:\x/y in the same way. Without
  // such an entry the drive letter is dropped and backslashes separate, so d:\tmp is /tmp.
  const Resolution cases[] = {
      {"foo\\bar", NameRule::Exact, "foo\\bar", true},
      {"foo/bar", NameRule::Exact, "foo/bar", true},
      {"foo\\bar\\in.txt", NameRule::Find, "foo\\bar/in.txt", true},
      {"foo\\bar/IN.TXT", NameRule::Find, "foo\\bar/in.txt", true},
      {"FOO\\BAR", NameRule::Find, "foo/bar", true},  // only exactly: else DOS, case folded
      {"foo\\bar\\new.txt", NameRule::NewName, "foo\\bar/new.txt", false},
      {"a\\b\\c", NameRule::Find, "a\\b\\c", true},
      {"a\\b\\other", NameRule::Find, "a/b/other", true},
      {"only\\bar", NameRule::Find, "only/bar", true},
      {"C:notes.txt", NameRule::Find, "C:notes.txt", true},
      {"C:NOTES.TXT", NameRule::Find, "NOTES.TXT", false},  // no such entry: the drive letter
      {"d:\\x\\y", NameRule::Find, "d:\\x/y", true},
      {"d:\\tmp", NameRule::Find, "/tmp", true},
  };
  ExpectResolutions(cases);
}

TEST_F(ScratchDir, AbsolutePathsResolveFromTheRoot) {
  Put("Dir/File.Txt", "x");
  // The folder part keeps its forward slashes while the rest uses backslashes and capitals, so one
  // path mixes both separators.
  std::string dos = "C:" + root_.string() + "\\DIR\\FILE.TXT";
  EXPECT_EQ(ResolvePath(dos), (root_ / "Dir/File.Txt").string());
}

// Folders and hidden files are found only when the mask asks for them; an ordinary file is found
// with kArchive. The name returned is the one on disk, not the one typed.
TEST_F(ScratchDir, FindFileGivesSizeAndHonoursTheAttributeMask) {
  Put("VANTOREL.CFG", std::string(16777, 'x'));
  Put(".hidden", "abc");
  fs::create_directory("subdir");
  auto found = FindFile("vantorel.cfg", attr::kArchive);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->size, 16777u);
  EXPECT_EQ(found->name, "VANTOREL.CFG");
  EXPECT_EQ(found->attributes & attr::kArchive, attr::kArchive);

  uint16_t error = 0;
  // The folder exists, but the mask leaves it out, and the caller sees the same error as for a
  // missing file.
  EXPECT_FALSE(FindFile("SUBDIR", attr::kArchive, &error));
  EXPECT_EQ(error, dos_error::kFileNotFound);
  ASSERT_TRUE(FindFile("SUBDIR", attr::kDirectory));
  EXPECT_EQ(FindFile("SUBDIR", attr::kDirectory)->attributes, attr::kDirectory);
  EXPECT_FALSE(FindFile(".HIDDEN", attr::kArchive));
  EXPECT_TRUE(FindFile(".HIDDEN", attr::kHidden));

  EXPECT_FALSE(FindFile("MISSING.CFG", attr::kArchive, &error));
  EXPECT_EQ(error, dos_error::kFileNotFound);
  // A missing folder on the way is a different error from a missing file in a folder that exists.
  EXPECT_FALSE(FindFile("NODIR\\MISSING.CFG", attr::kArchive, &error));
  EXPECT_EQ(error, dos_error::kPathNotFound);
}

TEST_F(ScratchDir, FilesOpenReadWriteAndReportErrors) {
  uint16_t error = 0;
  DosFile missing = DosFile::Open("NONE.BIN", OpenMode::Read, &error);
  EXPECT_FALSE(missing.IsOpen());
  EXPECT_EQ(error, dos_error::kFileNotFound);

  fs::create_directory("adir");
  // A folder is found despite the case but cannot be opened as a file, so the error is access
  // denied rather than file not found.
  EXPECT_FALSE(DosFile::Open("ADIR", OpenMode::Read, &error).IsOpen());
  EXPECT_EQ(error, dos_error::kAccessDenied);

  Put("OUT.BIN", "hello");
  DosFile reopened = DosFile::Open("out.bin", OpenMode::Read, &error);
  ASSERT_TRUE(reopened.IsOpen());
  EXPECT_EQ(reopened.Size(), 5u);
  std::vector<uint8_t> buffer(16);
  EXPECT_EQ(reopened.Read(buffer, &error), 5u);
  // The first read took all 5 bytes although the buffer holds 16. At the end a read gives 0 and no
  // error, so a caller must look at the error to tell the end from a failure.
  EXPECT_EQ(reopened.Read(buffer, &error), 0u);
  EXPECT_EQ(error, dos_error::kNone);

  // Linux opens /dev/full normally and fails writes to it with ENOSPC, which must arrive here as
  // the DOS error for a full disk.
  DosFile full = DosFile::Open("/dev/full", OpenMode::Write, &error);
  ASSERT_TRUE(full.IsOpen());
  EXPECT_EQ(full.Write("x"), dos_error::kDiskFull);
}

TEST_F(ScratchDir, OnlyRegularFilesOpenAsRegularAndAtOnce) {
  Put("plain.txt", "text");
  ::mkfifo("fifo", 0644);  // no writer: an ordinary open would wait for one
  fs::create_directory("dir");
  fs::create_symlink("plain.txt", "link");
  uint16_t error = 0;
  EXPECT_TRUE(DosFile::OpenRegular("PLAIN.TXT", &error).IsOpen());
  EXPECT_TRUE(DosFile::OpenRegular("link", &error).IsOpen()) << "a link of the user's own is followed";
  // All three exist, so the refusal must be access denied and not file not found. The FIFO must
  // also be refused without waiting for a writer, or the test would hang.
  for (const char* name : {"fifo", "dir", "/dev/null"}) {
    EXPECT_FALSE(DosFile::OpenRegular(name, &error).IsOpen()) << name;
    EXPECT_EQ(error, dos_error::kAccessDenied) << name;
  }
  EXPECT_FALSE(DosFile::OpenRegular("none", &error).IsOpen());
  EXPECT_EQ(error, dos_error::kFileNotFound);
  // The noted reason outlives the failed call and carries the system's own text for the error,
  // after the program's name and the name as typed.
  EXPECT_EQ(testing::ReasonLine("none"), std::string(ProgramName()) + ": none: No such file or directory");
}

// Several entries that differ only in case, none of them exact: the reason
// names them (on disk, sorted), and the folder part of a path alike.
TEST_F(ScratchDir, ANameOfSeveralEntriesSaysWhichOnes) {
  // In byte order capitals come first: ABC, Abc, aBc, abc. The reason lists three of the four and
  // counts the last as "1 more".
  for (const char* name : {"abc", "ABC", "Abc", "aBc"}) Put(name, "x");
  Put("Dir/f", "x");
  Put("DIR/f", "x");
  struct Case {
    const char* typed;
    const char* reason;
  } cases[] = {
      {"abC", "several files differ only in case (ABC, Abc, aBc and 1 more)"},
      {"dIr/f", "several files differ only in case (DIR, Dir)"},
      {"none", "No such file or directory"},  // nothing left over from the last lookup
  };
  // The order of the rows matters: the plain missing name comes last, after two lookups that noted
  // several entries.
  for (const Case& c : cases) {
    uint16_t error = 0;
    EXPECT_FALSE(DosFile::OpenRegular(c.typed, &error).IsOpen()) << c.typed;
    EXPECT_EQ(testing::ReasonLine(c.typed), std::string(ProgramName()) + ": " + c.typed + ": " + c.reason);
  }
}

TEST_F(ScratchDir, TemporaryFilesHaveNoNameInTheFolder) {
  uint16_t error = 0;
  DosFile temporary = DosFile::CreateTemporary(".", &error);
  ASSERT_TRUE(temporary.IsOpen());
  EXPECT_EQ(temporary.Write("unpacked"), dos_error::kNone);
  // Writing and reading share one position, which stands at 8 after the write, so the file is
  // rewound before its 8 bytes are read back.
  EXPECT_EQ(temporary.Seek(0), dos_error::kNone);
  std::vector<uint8_t> back(8);
  EXPECT_EQ(temporary.Read(back, &error), 8u);
  EXPECT_EQ(std::string(back.begin(), back.end()), "unpacked");
  // Counted while the temporary file is still open, so it had no entry even during its use.
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 0);
}

}  // namespace
}  // namespace platform

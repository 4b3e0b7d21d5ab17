#include "platform/dos/dos_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace platform {
namespace {

namespace fs = std::filesystem;

// A scratch directory that is the current directory during a test.
class ScratchDir : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/vantorel-dos-XXXXXX";
    root_ = ::mkdtemp(tmpl);
    old_ = fs::current_path();
    fs::current_path(root_);
  }
  void TearDown() override {
    fs::current_path(old_);
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(root_);
  }
  void Put(const std::string& name, const std::string& bytes) {
    fs::create_directories(fs::path(name).parent_path().empty() ? fs::path(".") : fs::path(name).parent_path());
    std::ofstream(name, std::ios::binary) << bytes;
  }
  static std::string Slurp(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path root_, old_;
};

TEST_F(ScratchDir, ResolvesEachComponentIgnoringCaseWithExactMatchFirst) {
  Put("my.cfg", "x");
  Put("Data/Sub/x.txt", "x");
  Put("\xC3\xA4.txt", "x");            // "ä.txt"
  Put("\xE6\x97\xA5.cfg", "x");        // a name without code page 437 form
  Put("ab", "x");
  Put("AB", "x");
  struct Case {
    const char* dos_path;
    const char* linux_path;
  } cases[] = {
      {"MY.CFG", "my.cfg"},
      {"my.cfg", "my.cfg"},
      {"C:MY.CFG", "my.cfg"},
      {"DATA\\SUB\\X.TXT", "Data/Sub/x.txt"},
      {"data/sub\\X.txt", "Data/Sub/x.txt"},
      {"DATA\\\\SUB\\X.TXT", "Data/Sub/x.txt"},
      {"\x8E.TXT", "\xC3\xA4.txt"},                // A diaeresis in code page 437
      {"\xE6\x97\xA5.CFG", "\xE6\x97\xA5.cfg"},    // raw bytes, ASCII folded
      {"ab", "ab"},
      {"AB", "AB"},
      {"Ab", "AB"},
      {"NEW.TXT", "NEW.TXT"},
      {"DATA\\NEW\\Y.TXT", "Data/NEW/Y.TXT"},
      {"\x84.NEW", "\xC3\xA4.NEW"},
      {"C:", "."},
  };
  for (const auto& c : cases) EXPECT_EQ(ResolvePath(c.dos_path), c.linux_path) << c.dos_path;
}

TEST_F(ScratchDir, AbsolutePathsResolveFromTheRoot) {
  Put("Dir/File.Txt", "x");
  std::string dos = "C:" + root_.string() + "\\DIR\\FILE.TXT";
  EXPECT_EQ(ResolvePath(dos), (root_ / "Dir/File.Txt").string());
}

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
  EXPECT_FALSE(FindFile("SUBDIR", attr::kArchive, &error));
  EXPECT_EQ(error, dos_error::kFileNotFound);
  ASSERT_TRUE(FindFile("SUBDIR", attr::kDirectory));
  EXPECT_EQ(FindFile("SUBDIR", attr::kDirectory)->attributes, attr::kDirectory);
  EXPECT_FALSE(FindFile(".HIDDEN", attr::kArchive));
  EXPECT_TRUE(FindFile(".HIDDEN", attr::kHidden));

  EXPECT_FALSE(FindFile("MISSING.CFG", attr::kArchive, &error));
  EXPECT_EQ(error, dos_error::kFileNotFound);
  EXPECT_FALSE(FindFile("NODIR\\MISSING.CFG", attr::kArchive, &error));
  EXPECT_EQ(error, dos_error::kPathNotFound);
}

TEST_F(ScratchDir, FilesOpenReadWriteAndReportErrors) {
  uint16_t error = 0;
  DosFile missing = DosFile::Open("NONE.BIN", OpenMode::Read, &error);
  EXPECT_FALSE(missing.IsOpen());
  EXPECT_EQ(error, dos_error::kFileNotFound);

  fs::create_directory("adir");
  EXPECT_FALSE(DosFile::Open("ADIR", OpenMode::Read, &error).IsOpen());
  EXPECT_EQ(error, dos_error::kAccessDenied);

  DosFile created = DosFile::Create("OUT.BIN", &error);
  ASSERT_TRUE(created.IsOpen());
  EXPECT_EQ(created.Write("hello"), dos_error::kNone);
  EXPECT_EQ(created.Close(), dos_error::kNone);
  EXPECT_EQ(Slurp("OUT.BIN"), "hello");

  ::chmod("OUT.BIN", 0444);
  EXPECT_FALSE(DosFile::Create("OUT.BIN", &error).IsOpen());
  EXPECT_EQ(error, dos_error::kAccessDenied);

  DosFile reopened = DosFile::Open("out.bin", OpenMode::Read, &error);
  ASSERT_TRUE(reopened.IsOpen());
  EXPECT_EQ(reopened.Size(), 5u);
  std::vector<uint8_t> buffer(16);
  EXPECT_EQ(reopened.Read(buffer, &error), 5u);
  EXPECT_EQ(reopened.Read(buffer, &error), 0u);
  EXPECT_EQ(error, dos_error::kNone);

  DosFile full = DosFile::Open("/dev/full", OpenMode::Write, &error);
  ASSERT_TRUE(full.IsOpen());
  EXPECT_EQ(full.Write("x"), dos_error::kDiskFull);
}

TEST_F(ScratchDir, TextReaderEndsLinesAtCrLfLfCrAndTheTextAtByte26) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb\rc\r\nd", {"a", "b", "c", "d"}},
      {"\r\n\r\n", {"", ""}},
      {"\n\n\n", {"", "", ""}},
      {"a\r\n\x1A" "after", {"a"}},
      {"a\x1A" "b\r\n", {"a"}},
      {"\x1A", {}},
      {"tab\there  \r\n", {"tab\there  "}},
      {std::string(65535, 'x') + "\r\nnext", {std::string(65535, 'x'), "next"}},  // CR LF across a refill
  };
  for (const auto& c : cases) {
    Put("T.TXT", c.bytes);
    auto reader = TextReader::Open("t.txt", nullptr);
    ASSERT_TRUE(reader);
    std::vector<std::string> lines;
    while (auto line = reader->ReadLine()) lines.push_back(*line);
    EXPECT_EQ(lines, c.lines) << "input of " << c.bytes.size() << " bytes: " << c.bytes.substr(0, 20);
    // Rewound, the reader gives the same lines again.
    ASSERT_EQ(reader->Rewind(), dos_error::kNone);
    std::vector<std::string> again;
    while (auto line = reader->ReadLine()) again.push_back(*line);
    EXPECT_EQ(again, c.lines) << "rewound, input of " << c.bytes.size() << " bytes";
  }
}

TEST_F(ScratchDir, APipeCannotBeRewound) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  ASSERT_EQ(::write(ends[1], "a\r\n", 3), 3);
  ::close(ends[1]);
  auto reader = TextReader::Open("/proc/self/fd/" + std::to_string(ends[0]), nullptr);
  ::close(ends[0]);
  ASSERT_TRUE(reader);
  EXPECT_EQ(reader->ReadLine(), "a");
  EXPECT_NE(reader->Rewind(), dos_error::kNone);
}

TEST_F(ScratchDir, TextWriterWritesCrLfLinesAndKeepsTheFirstError) {
  uint16_t error = 0;
  auto writer = TextWriter::Create("lines.txt", &error);
  ASSERT_TRUE(writer);
  writer->WriteLine("one");
  writer->Write("two");
  writer->WriteLine("");
  EXPECT_EQ(writer->Close(), dos_error::kNone);
  EXPECT_EQ(Slurp("lines.txt"), "one\r\ntwo\r\n");

  auto full = TextWriter::Create("/dev/full", &error);
  ASSERT_TRUE(full);
  full->WriteLine("lost");
  EXPECT_EQ(full->Close(), dos_error::kDiskFull);
}

TEST_F(ScratchDir, AtomicWriteReplacesTheFileAndKeepsItsMode) {
  Put("CONF.CFG", "old contents");
  ::chmod("CONF.CFG", 0640);
  const std::string fresh = "new";
  EXPECT_EQ(WriteFileAtomically("conf.cfg",
                                std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(fresh.data()), fresh.size())),
            dos_error::kNone);
  EXPECT_EQ(Slurp("CONF.CFG"), "new");
  struct stat st;
  ASSERT_EQ(::stat("CONF.CFG", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1) << "temporary file left";
}

TEST_F(ScratchDir, FailedAtomicWriteLeavesTheOriginal) {
  Put("RO.CFG", "keep me");
  ::chmod("RO.CFG", 0444);
  const uint8_t byte = 1;
  WriteStage stage = WriteStage::Write;
  EXPECT_EQ(WriteFileAtomically("RO.CFG", std::span<const uint8_t>(&byte, 1), &stage), dos_error::kAccessDenied);
  EXPECT_EQ(stage, WriteStage::Create);
  EXPECT_EQ(Slurp("RO.CFG"), "keep me");

  if (::geteuid() != 0) {  // root writes into any directory
    fs::create_directory("locked");
    Put("locked/IN.CFG", "keep me too");
    ::chmod("locked", 0555);
    EXPECT_EQ(WriteFileAtomically("LOCKED\\IN.CFG", std::span<const uint8_t>(&byte, 1)), dos_error::kAccessDenied);
    ::chmod("locked", 0755);
    EXPECT_EQ(Slurp("locked/IN.CFG"), "keep me too");
  }
}

TEST(DosErrors, MapErrnoToDosNumbersWithTexts) {
  struct Case {
    int err;
    uint16_t dos;
    const char* text;
  } cases[] = {
      {ENOENT, 2, "File not found"}, {EACCES, 5, "Access denied"}, {ENOSPC, 39, "Disk full"},
      {EROFS, 19, "Disk write-protected"}, {EIO, 31, "General failure"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DosErrorFromErrno(c.err), c.dos) << c.err;
    EXPECT_EQ(DosErrorText(c.dos), c.text) << c.err;
  }
}

TEST(DosDate, CurrentDateIsPlausible) {
  DosDateTime now = CurrentDateTime();
  EXPECT_GE(now.year, 2020);
  EXPECT_GE(now.month, 1);
  EXPECT_LE(now.month, 12);
  EXPECT_GE(now.day, 1);
  EXPECT_LE(now.day, 31);
}

}  // namespace
}  // namespace platform

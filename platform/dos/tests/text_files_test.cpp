/*
 * Checks how texts are split into lines when read and put together when written, on files in a
 * scratch folder that is the current directory. Reading goes from a DosFile, a file in memory or a
 * pipe into a TextReader, whose ReadLine gives lines until it returns nullopt. Writing goes
 * through a TextWriter, whose lines reach the target name when Close succeeds; one destroyed
 * before that leaves the old file as it was.
 */
#include "platform/dos/text_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/dos/tests/scratch_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using testing::ScratchDir;

// A text opened as the utilities open theirs: a regular file, read by lines.
std::optional<TextReader> OpenText(const char* name) {
  uint16_t error = 0;
  DosFile file = DosFile::OpenRegular(name, &error);
  if (!file.IsOpen()) return std::nullopt;
  return TextReader::Over(std::move(file));
}

TEST_F(ScratchDir, TextReaderEndsLinesAtCrLfLfCrAndTheTextAtByte26) {
  // Byte 26 ends the text even in the middle of a line: "a\x1Ab\r\n" gives "a" and nothing more.
  // The literals are split after \x1A because a following a or b would be read as another hex
  // digit.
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
    // Written in capitals and opened in small letters: opening a text to read finds a name in
    // another case.
    Put("T.TXT", c.bytes);
    auto reader = OpenText("t.txt");
    ASSERT_TRUE(reader);
    // 1 MiB, well above the longest line here of 65535 bytes, so no case is cut.
    reader->SetLineLimit(1 << 20);
    // An empty line is a value and nullopt is the end, so "\r\n\r\n" gives two lines and does not
    // stop the loop at the first.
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

TEST_F(ScratchDir, TextReaderCutsLongLinesWithoutHoldingThem) {
  // 3 MiB in one line, across many refills: only the limit is kept.
  Put("long.txt", "abc" + std::string(3 << 20, 'x') + "\r\nnext\r\n");
  auto reader = OpenText("long.txt");
  ASSERT_TRUE(reader);
  // "abc" and two of the x's make up the 5 bytes kept. The rest of the line is read and dropped up
  // to its CR LF, so the next call starts at "next".
  reader->SetLineLimit(5);
  EXPECT_EQ(reader->ReadLine(), "abcxx");
  EXPECT_EQ(reader->ReadLine(), "next");
  EXPECT_EQ(reader->ReadLine(), std::nullopt);
}

TEST_F(ScratchDir, TextReaderReadsAFileInMemory) {
  TextReader reader = TextReader::Over(FileInMemory("one\r\ntwo"));
  EXPECT_EQ(reader.ReadLine(), "one");
  EXPECT_EQ(reader.ReadLine(), "two");
  EXPECT_EQ(reader.ReadLine(), std::nullopt);
}

TEST_F(ScratchDir, APipeCannotBeRewound) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  // Three bytes fit into the pipe without a reader. The write end is closed afterwards, so that
  // reading can come to an end.
  ASSERT_EQ(::write(ends[1], "a\r\n", 3), 3);
  ::close(ends[1]);
  TextReader reader = TextReader::Over(DosFile::Adopt(ends[0]));
  EXPECT_EQ(reader.ReadLine(), "a");
  EXPECT_NE(reader.Rewind(), dos_error::kNone);
}

TEST_F(ScratchDir, TextWriterWritesCrLfLinesAndKeepsTheFirstError) {
  uint16_t error = 0;
  Put("lines.txt", "old");
  auto writer = TextWriter::Create("lines.txt", {}, &error);
  ASSERT_TRUE(writer);
  writer->WriteLine("one");
  writer->Write("two");
  // Ends the line that Write began: "two" and "" together give one line, "two\r\n".
  writer->WriteLine("");
  EXPECT_EQ(writer->Flush(), dos_error::kNone);
  EXPECT_EQ(Slurp("lines.txt"), "old") << "replaced only when complete";
  EXPECT_EQ(writer->Close(), dos_error::kNone);
  EXPECT_EQ(Slurp("lines.txt"), "one\r\ntwo\r\n");

  // A writer that is given up leaves the old file and nothing else.
  {
    auto lost = TextWriter::Create("lines.txt", {}, &error);
    ASSERT_TRUE(lost);
    lost->WriteLine("lost");
    // Even flushed bytes must not reach the old name without Close.
    lost->Flush();
  }
  EXPECT_EQ(Slurp("lines.txt"), "one\r\ntwo\r\n");
  // Counts hidden names too, so a temporary file left by the abandoned writer would make it 2.
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);

  // The exact name: "LINES.TXT" is a new file beside "lines.txt".
  auto upper = TextWriter::Create("LINES.TXT", {}, &error);
  ASSERT_TRUE(upper);
  upper->WriteLine("new");
  EXPECT_EQ(upper->Close(), dos_error::kNone);
  EXPECT_EQ(Slurp("LINES.TXT"), "new\r\n");
  EXPECT_EQ(Slurp("lines.txt"), "one\r\ntwo\r\n");

  EXPECT_FALSE(TextWriter::Create("/dev/full", {}, &error)) << "not a regular file";
  EXPECT_EQ(error, dos_error::kAccessDenied);
}

}  // namespace
}  // namespace platform

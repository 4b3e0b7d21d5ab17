// v-code with "-" for a name: standard input as the input, standard output
// as the output. While standard output carries the data, every screen text
// goes to standard error.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "uucode/tests/v_code_fixture.h"

namespace uucode {
namespace {

using support::RunShell;
using support::ShellQuoted;
using testing_support::ReadFile;
using testing_support::RunVCode;
using testing_support::RunVCodeWithInput;
using testing_support::VCodePath;
using testing_support::WriteFile;
namespace fs = std::filesystem;

// Checks v-code where a stream stands in for a named file: a "-" word, a shell pipe or a FIFO. The
// tests start the real program in a scratch directory, compare the bytes on its output streams and
// read back the files it leaves. One pair of constants, the two encodings of the same three bytes,
// serves as expected output when encoding and as input when decoding. A run that sends data to
// standard output must keep its screen out of it, or the next program in a pipe would read the
// banner as data.
class VCodeStreams : public testing_support::ScratchDir {};

// "#" is the length 3 (35 - 32). The bits of "abc" in groups of six are 24, 22, 9 and 35, and
// adding 32 to each gives "86)C". The "`" line has length zero and closes the data.
const std::string kAbcText = "begin 644 x.bin\r\n#86)C\r\n`\r\nend\r\n";
const std::string kAbcBase64 = "begin-base64 644 x.bin\nYWJj\n====\n";

TEST_F(VCodeStreams, DashNamesStandardInputAndStandardOutput) {
  fs::create_directory(dir_ / "sub");
  WriteFile(dir_ / "sub/x.bin", "abc");
  WriteFile(dir_ / "in.uue", "Subject: a file\r\n\r\n" + kAbcText);
  struct Case {
    std::vector<std::string> args;
    std::string input;   // on standard input
    std::optional<std::string> data;  // on standard output; nullopt: the screen is there
    std::string input_line, output_line;
    std::vector<std::string> written;  // files that the run adds
  };
  // The begin line takes the last part of a given name, so "dir/x.bin" still yields kAbcText and
  // needs no directory "dir".
  const std::vector<Case> cases = {
      {{"E", "sub/x.bin", "-"}, "", kAbcText, "Input  : SUB/X.BIN", "Output : -", {}},
      {{"E", "sub/x.bin", "-", "--base64"}, "", kAbcBase64, "Input  : SUB/X.BIN", "Output : -", {}},
      {{"E", "-", "dir/x.bin", "-"}, "abc", kAbcText, "Input  : -", "Output : -", {}},
      {{"e", "-", "x.bin", "--base64", "-"}, "abc", kAbcBase64, "Input  : -", "Output : -", {}},
      {{"E", "-", "x.bin"}, "abc", std::nullopt, "Input  : -", "Output : X.UUE", {"X.UUE"}},
      {{"D", "in.uue", "-"}, "", "abc", "Input  : IN.UUE", "Output : -", {}},
      {{"D", "-", "-"}, kAbcBase64, "abc", "Input  : -", "Output : -", {}},
      {{"D", "-"}, kAbcText, std::nullopt, "Input  : -", "Output : x.bin", {"x.bin"}},
  };
  for (const Case& c : cases) {
    const std::string what = testing::PrintToString(c.args);
    const auto run = RunVCodeWithInput(dir_, c.args, c.input);
    EXPECT_EQ(run.exit_code, 0) << what;
    // With data on standard output, the screen, banner included, is on
    // standard error.
    if (c.data) {
      EXPECT_EQ(run.output, *c.data) << what;
    } else {
      EXPECT_EQ(run.errors, "") << what;
    }
    const std::string& screen = c.data ? run.errors : run.output;
    EXPECT_NE(screen.find("VANTOREL  UU-ENCODER/DECODER"), std::string::npos) << what;
    EXPECT_NE(screen.find("\n" + c.input_line + "\n" + c.output_line + "\n"), std::string::npos) << what << screen;
    // Names sort by byte, capitals first: "X.UUE" belongs before "in.uue", "x.bin" after "sub/".
    // Appending alone would not match Listing's order.
    std::vector<std::string> expected = {"in.uue", "sub/"};
    expected.insert(expected.end(), c.written.begin(), c.written.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Listing(dir_), expected) << what;
    for (const std::string& name : c.written) {
      EXPECT_EQ(ReadFile(dir_ / name), name == "x.bin" ? "abc" : kAbcText) << what;
      // The next case expects the directory as it was before this one.
      fs::remove(dir_ / name);
    }
  }
}

TEST_F(VCodeStreams, APipeRoundTripsEveryByte) {
  WriteFile(dir_ / "x.bin", testing_support::RandomBytes(300000, 8));
  const std::string v = ShellQuoted(VCodePath());
  for (const std::string& encode : {v + " E x.bin -", v + " E x.bin - --base64", "cat x.bin | " + v + " E - x.bin -"}) {
    // A pipeline's exit code is that of its last command, the decoder; a failing encoder shows up
    // in the comparison of the bytes instead.
    const auto run = RunShell(encode + " 2>/dev/null | " + v + " D - - 2>/dev/null > back.bin", dir_.string());
    EXPECT_EQ(run.exit_code, 0) << encode;
    EXPECT_TRUE(ReadFile(dir_ / "back.bin") == ReadFile(dir_ / "x.bin")) << encode;
  }
}

TEST_F(VCodeStreams, OtherShapesOfWordsShowTheUsage) {
  WriteFile(dir_ / "x.bin", "abc");
  // Encoding standard input needs a name for the begin line, so "E -" is refused where "E - x.bin"
  // works. "--base64" does not go with "D".
  const std::vector<std::vector<std::string>> cases = {
      {"E", "-"},      {"E", "-", "-"},          {"E", "x.bin", "y"},   {"E", "x.bin", "-", "-"},
      {"D", "x", "y"}, {"D", "x.bin", "--base64"}, {"E", "--base64"},  {"X", "x.bin", "-"},
  };
  for (const auto& args : cases) {
    const auto run = RunVCode(dir_, args);
    EXPECT_NE(run.output.find("Syntax   :  V-CODE mode inputfile\n"), std::string::npos) << testing::PrintToString(args);
    EXPECT_EQ(run.exit_code, 0);
  }
  EXPECT_EQ(Listing(dir_), (std::vector<std::string>{"x.bin"}));
}

// A FIFO and standard input have no size: they are read to their end, with
// no bar, and an empty one has nothing to decode.
TEST_F(VCodeStreams, StreamsAreReadToTheirEndWithoutABar) {
  WriteFile(dir_ / "in.uue", kAbcText);
  ASSERT_EQ(RunShell("mkfifo fifo.uue fifo.bin", dir_.string()).exit_code, 0);
  const std::string v = ShellQuoted(VCodePath());
  struct Case {
    std::string command;
    std::string ending;  // of the screen
  };
  // Opening a FIFO waits for the other end, so the writer runs in the background. ":" writes
  // nothing, which gives the reader an immediate end of file.
  const std::vector<Case> cases = {
      {"cat in.uue > fifo.uue & " + v + " D fifo.uue", "Output : x.bin\n\nUudecoding file...\n"},
      {v + " D - < in.uue", "Output : x.bin\n\nUudecoding file...\n"},
      {"printf abc > fifo.bin & " + v + " E fifo.bin", "Output : FIFO.UUE\n\nUuencoding file...\n"},
      {": > fifo.uue & " + v + " D fifo.uue", "Input  : FIFO.UUE\n\nNothing to decode ?\n"},
  };
  for (const Case& c : cases) {
    support::RunOptions options;
    options.locale = "C.UTF-8";
    // A reader that misses the end of its stream fails here after 20 seconds instead of hanging.
    options.timeout_ms = 20000;
    const auto run = RunShell(c.command, dir_.string(), options);
    EXPECT_EQ(run.exit_code, 0) << c.command;
    // The endings stop right after the "file..." line, so a bar drawn below it would fail the
    // match.
    EXPECT_TRUE(run.output.ends_with(c.ending)) << c.command << "\n" << run.output;
  }
  EXPECT_EQ(ReadFile(dir_ / "x.bin"), "abc");
  EXPECT_EQ(ReadFile(dir_ / "FIFO.UUE"), "begin 644 fifo.bin\r\n#86)C\r\n`\r\nend\r\n");
}

}  // namespace
}  // namespace uucode

// What every utility keeps when its text leaves it: to a pipe plain lines
// ending in LF (no CR, backspace or colour), notices on the error stream of
// at most 79 columns, and only ASCII in a locale whose character set is
// ASCII, on a pipe and on a terminal alike.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/harness/terminal_run.h"
#include "tests/support/notice_lines.h"
#include "tests/support/program_run.h"

namespace {

namespace fs = std::filesystem;
using harness::ProgramPath;
using harness::TerminalOptions;
using harness::TerminalRun;
namespace keys = harness::keys;

void WriteFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

struct Piped {
  std::string out, err;
};

// A scratch folder with what the runs below read: the sample
// configuration, a CONFIG.TXT with a line in error, a tree, a UU text.
class ConsoleOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vantorel-console-XXXXXX";
    dir_ = ::mkdtemp(pattern);
    fs::copy_file(fs::path(VANTOREL_SOURCE_DIR) / "data/VANTOREL.CFG", dir_ / "VANTOREL.CFG");
    WriteFile(dir_ / "CONFIG.TXT", "% one\r\nSound True\r\nFoo 1\r\n% four\r\n");
    fs::create_directories(dir_ / "tree/sub");
    WriteFile(dir_ / "tree/sub/f", "12345");
    WriteFile(dir_ / "x.bin", std::string(3000, 'x'));
    WriteFile(dir_ / "in.uue", "begin 644 out.bin\r\n#86)C\r\n`\r\nend\r\n");
    fs::create_directory(dir_ / "sub");
    WriteFile(dir_ / "sub.uue", "begin 644 sub\r\n`\r\nend\r\n");
    WriteFile(dir_ / "keys", "020\r");
    fs::create_directories(dir_ / "gone/inner");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // `command` (a shell command line with the program's name first) run in
  // the scratch folder, input from /dev/null unless it says otherwise,
  // standard output and error through pipes.
  Piped Pipe(const std::string& locale, const std::string& command) const {
    support::RunOptions options;
    options.locale = locale;
    options.colour = true;
    options.environment = {{"PATH", fs::path(ProgramPath("v-cfg")).parent_path().string() + ":/usr/bin:/bin"}};
    const support::RunResult run = support::RunShell(command, dir_.string(), options);
    return Piped{run.output, run.errors};
  }

  fs::path dir_;
};

// The runs of every utility through a pipe; each reads what SetUp left.
const std::vector<std::string> kPipedRuns = {
    "v-cfg I",
    "v-cfg E VANTOREL.CFG EXPORT.TXT",
    "v-light c 1",
    "dt tree",
    "v-dp gone DO_NOT_ASK",
    "v-code E x.bin",
    "v-code D in.uue",
    "v-sound 0",
    "vancostnl <keys",
};

TEST_F(ConsoleOutput, APipeGetsPlainLinesWithoutCarriageReturnsBackspacesOrColour) {
  for (const std::string& run : kPipedRuns) {
    for (const char* locale : {"C.UTF-8", "C"}) {
      SCOPED_TRACE(run + " under LC_ALL=" + locale);
      fs::create_directories(dir_ / "gone/inner");
      const Piped piped = Pipe(locale, run);
      EXPECT_FALSE(piped.out.empty());
      EXPECT_EQ(piped.out.find('\r'), std::string::npos) << piped.out;
      EXPECT_EQ(piped.out.find('\b'), std::string::npos) << piped.out;
      EXPECT_EQ(piped.out.find('\x1b'), std::string::npos) << piped.out;
      if (std::string_view(locale) == "C") {
        for (unsigned char b : piped.out) ASSERT_LT(b, 0x80) << "an ASCII locale gets ASCII:\n" << piped.out;
      }
    }
  }
}

// Every line that a utility or the platform writes on the error stream.
TEST_F(ConsoleOutput, EveryNoticeFitsIn79Columns) {
  struct Case {
    std::string command;
    std::string begins;  // the notice's first words
  };
  const std::vector<Case> cases = {
      {"v-color", "v-color: needs a terminal"},
      {"v-light caps on", "v-light: keyboard: "},
      {"env VANTOREL_SOUND=pulse v-sound 1", "v-sound: sound: VANTOREL_SOUND=pulse is not"},
      {"env VANTOREL_SOUND=wav:no/such/dir/x.wav v-sound 1", "v-sound: sound: cannot create no/suc"},
      {"env VANTOREL_MACHINE=no-such-pc v-info", "v-info: VANTOREL_MACHINE: unknown profile \"no-such-pc\""},
      {"v-code D sub.uue", "v-code: sub: Access denied"},
      {"v-cfg E VANTOREL.CFG /dev/full", "v-cfg: /dev/full: Disk full (DOS error 39)"},  // a device: a stream
      {"env VANTOREL_WALK_WORKERS=abc dt", "dt: VANTOREL_WALK_WORKERS=abc is not a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const Piped piped = Pipe("C.UTF-8", c.command);
    EXPECT_TRUE(piped.err.starts_with(c.begins)) << piped.err;
    std::istringstream lines(piped.err);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(support::DisplayColumns(line), 79u) << line;
  }
}

// The notice of a terminal that is too small, as the terminal shows it.
// (v-light writes its screens as lines there instead: no notice.)
TEST(ConsoleNotice, TerminalSizeNoticesFitIn79Columns) {
  struct Case {
    const char* program;
    std::vector<std::string> args;
    const char* notice;
  };
  const Case cases[] = {
      {"v-info", {}, "v-info: needs a terminal of at least 80x24; this one is 80x20"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    TerminalRun run(ProgramPath(c.program), c.args, TerminalOptions{80, 20, {{"VANTOREL_MACHINE", "host"}}});
    run.WaitForExit();
    // Found as a whole row: a longer notice would wrap on the 80 columns.
    EXPECT_NE(run.Text().find(std::string(c.notice) + "\n"), std::string::npos) << run.Text();
    EXPECT_LE(std::string_view(c.notice).size(), 79u);
  }
}

// The full-screen pictures too are sent in the locale's character set: an
// ASCII locale gets the box drawing as "+", "-" and "|", never a byte above
// 7Fh; a UTF-8 locale gets the glyphs themselves, in UTF-8.
TEST(ConsolePicture, AnAsciiLocaleGetsOnlyAsciiOnTheTerminal) {
  struct Case {
    const char* program;
    const char* shown;  // what the picture shows once drawn
  };
  const Case cases[] = {
      {"v-info", "EMS Free"},
      {"v-color", "00000111,07h,  7"},
  };
  for (const Case& c : cases) {
    for (const char* locale : {"C", "C.UTF-8"}) {
      SCOPED_TRACE(std::string(c.program) + " under LC_ALL=" + locale);
      TerminalRun run(ProgramPath(c.program), {}, TerminalOptions{80, 25, {{"LC_ALL", locale}, {"LANG", ""}}});
      ASSERT_TRUE(run.WaitForText(c.shown));
      run.Send(keys::kEsc);
      EXPECT_EQ(run.WaitForExit(), 0);
      const std::string& bytes = run.Output();
      const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char b) { return static_cast<unsigned char>(b) < 0x80; });
      EXPECT_EQ(ascii, std::string_view(locale) == "C");
      if (std::string_view(locale) == "C") {
        EXPECT_NE(bytes.find("+-"), std::string::npos) << "a frame's corner and line";
      }
    }
  }
}

}  // namespace

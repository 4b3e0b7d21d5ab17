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

// Every line that a utility or the platform writes on the error stream:
// it begins with the utility's name, fits in 79 columns (a long name gives
// way in its middle), says each failure once, and names a file as the user
// typed it. A refused command line or profile says so before anything
// else is written.
TEST_F(ConsoleOutput, EveryNoticeFitsIn79Columns) {
  WriteFile(dir_ / "MY.CFG", "");
  WriteFile(dir_ / "My.cfg", "");
  const std::string long_name = std::string(120, 'n') + ".cfg";
  std::string wide_name;
  for (int i = 0; i < 60; ++i) wide_name += "\u540d";  // two columns each
  const std::string long_profile(200, 'p');
  struct Expected {
    std::string text;
    bool whole = true;  // false: the line begins so (its end depends on the machine)
  };
  struct Case {
    std::string command;
    int exit_code;
    std::vector<Expected> lines;
    bool nothing_written = false;  // standard output stays empty
  };
  auto unknown = [](const std::string& program, const std::string& word) {
    return Expected{program + ": unknown option " + word + "; see " + program + " --help"};
  };
  auto profile = [](const std::string& program, const std::string& name) {
    return Expected{program + ": VANTOREL_MACHINE: unknown profile \"" + name + "\" (see man v-info)"};
  };
  const std::string full = ": standard output: Disk full (DOS error 39)";
  const std::vector<Case> cases = {
      {"v-cfg -x E", 2, {unknown("v-cfg", "-x")}, true},
      {"env VANTOREL_MACHINE=zz dt tree", 1, {profile("dt", "zz")}, true},
      {"v-cfg e my.cfg", 1, {{"v-cfg: my.cfg: several files differ only in case (MY.CFG, My.cfg)"}}},
      {"v-cfg E " + long_name, 1, {{"v-cfg: " + long_name + ": No such file or directory"}}},
      {"v-cfg E " + wide_name, 1, {{"v-cfg: " + wide_name + ": No such file or directory"}}},
      {"v-cfg E VANTOREL.CFG nodir/x.txt", 1, {{"v-cfg: nodir/x.txt: No such file or directory"}}},
      {"v-cfg E VANTOREL.CFG /dev/full", 39, {{"v-cfg: /dev/full: Disk full (DOS error 39)"}}},  // a device: a stream
      {"v-cfg --check none.cfg", 1, {{"v-cfg: none.cfg: No such file or directory"}}},
      {"v-info --jsn", 2, {unknown("v-info", "--jsn")}, true},
      {"env VANTOREL_MACHINE=" + long_profile + " v-info", 1, {profile("v-info", long_profile)}, true},
      {"v-info >/dev/full", 39, {{"v-info" + full}}},
      {"v-color", 1, {{"v-color: needs a terminal for its dialog (standard input and output)"}}},
      {"v-color --attr 256", 2, {{"v-color: --attr 256: no attribute (0 to 255, 0x00 to 0xFF, $00 to $FF)"}}, true},
      {"v-color --attr", 2, {{"v-color: --attr needs N; see v-color --help"}}, true},
      {"v-color --sgr", 2, {{"v-color: --sgr goes with --attr N; see v-color --help"}}, true},
      {"vancostnl -- -q <keys", 0, {{"vancostnl: PTTBASIS.DAT: No such file or directory"}}},  // "-q": not read
      {"vancostnl -q <keys", 2, {unknown("vancostnl", "-q")}, true},
      {"env VANTOREL_MACHINE=zz vancostnl <keys", 1, {profile("vancostnl", "zz")}, true},
      {"vancostnl <keys >/dev/full", 39, {{"vancostnl" + full}}},
      {"v-light caps on", 0, {{"v-light: keyboard: no Linux console or X display: states last this run only"}}},
      {"v-light -c on", 2, {unknown("v-light", "-c")}, true},
      {"v-dp -h", 2, {unknown("v-dp", "-h")}, true},
      {"v-dp --", 0, {}},  // no path after "--": the syntax line
      {"dt -h", 2, {unknown("dt", "-h")}, true},
      {"env VANTOREL_WALK_WORKERS=abc dt tree", 0,
       {{"dt: VANTOREL_WALK_WORKERS=abc is not a number in 0..64; using ", false}}},
      {"v-code E nofile", 0, {{"v-code: nofile: No such file or directory"}}},
      {"env VANTOREL_MACHINE=zz v-code E nofile", 0, {{"v-code: nofile: No such file or directory"}}},  // not read
      {"v-code E " + long_name, 0, {{"v-code: " + long_name + ": No such file or directory"}}},
      {"v-code D sub.uue", 5, {{"v-code: sub: Access denied (DOS error 5)"}}},
      {"v-code --base 64 E x.bin", 2, {unknown("v-code", "--base")}, true},
      {"v-sound -1", 2, {unknown("v-sound", "-1")}, true},
      {"v-sound 4 >/dev/full", 39, {{"v-sound" + full}}},
      {"env VANTOREL_SOUND=pulse v-sound 1", 0,
       {{"v-sound: sound: VANTOREL_SOUND=pulse is not alsa, wav:PATH or off; no sound"}}},
      {"env VANTOREL_SOUND=wav:no/such/dir/" + long_name + ".wav v-sound 1", 0,
       {{"v-sound: sound: cannot create no/such/dir/" + long_name + ".wav: No such file or directory; no sound"}}},
  };
  for (const char* locale : {"C.UTF-8", "C"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.command + " under LC_ALL=" + locale);
      support::RunOptions options;
      options.locale = locale;
      options.environment = {{"PATH", fs::path(ProgramPath("v-cfg")).parent_path().string() + ":/usr/bin:/bin"}};
      const support::RunResult run = support::RunShell(c.command, dir_.string(), options);
      EXPECT_EQ(run.exit_code, c.exit_code) << run.errors;
      if (c.nothing_written) {
        EXPECT_EQ(run.output, "");
      }
      const std::vector<std::string> lines = support::ErrorLines(run.errors);
      ASSERT_EQ(lines.size(), c.lines.size()) << run.errors;
      const std::string program = c.command.substr(c.command.starts_with("env ") ? c.command.find(' ', 4) + 1 : 0);
      for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_TRUE(lines[i].starts_with(program.substr(0, program.find(' ')) + ": ")) << lines[i];
        EXPECT_LE(support::DisplayColumns(lines[i]), 79u) << lines[i];
        if (std::string_view(locale) == "C") continue;  // the same lines, with ASCII stand-ins
        const Expected& e = c.lines[i];
        EXPECT_TRUE(e.whole ? support::IsNoticeOf(lines[i], e.text) : lines[i].starts_with(e.text)) << lines[i];
      }
    }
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

// In an ASCII locale the glyphs keep their meaning: V-CODE's bar, light
// shades at the start and medium shades for what is done, shows how far it
// got while it is redrawn; V-COLOR's grid shows which colour is chosen.
TEST_F(ConsoleOutput, AnAsciiLocaleShowsTheProgressOfTheBar) {
  support::RunOptions options;
  options.locale = "C";
  options.columns = 80;
  options.rows = 25;
  const support::RunResult run = support::RunOnTerminal(ProgramPath("v-code"), {"E", "x.bin"}, "", dir_.string(), options);
  ASSERT_EQ(run.exit_code, 0) << run.output;
  EXPECT_NE(run.output.find(std::string(50, '.') + "\r"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find(std::string(50, ':')), std::string::npos) << run.output;
  bool part_done = false;  // a redraw of the bar between empty and full
  for (size_t at = run.output.find("\r:"); at != std::string::npos; at = run.output.find("\r:", at + 1)) {
    const size_t end = run.output.find_first_not_of(':', at + 1);
    const size_t done = end - at - 1;
    if (done > 0 && done < 50 && run.output[end] == '\r') part_done = true;
  }
  EXPECT_TRUE(part_done) << run.output;
}

TEST(ConsolePicture, AnAsciiLocaleShowsTheChosenColour) {
  TerminalRun run(ProgramPath("v-color"), {}, TerminalOptions{80, 25, {{"LC_ALL", "C"}, {"LANG", ""}}});
  ASSERT_TRUE(run.WaitForText("00000111,07h,  7"));
  // The grid's top row, between the row's arrows: the mark on colour 7.
  EXPECT_EQ(run.Row(5).substr(57), "| >ooooooo*oooooooo< | ");
  EXPECT_EQ(run.Row(4).substr(57), "|         v          | ");
  run.Send(keys::kRight);
  ASSERT_TRUE(run.WaitForText("00001000,08h,  8"));
  EXPECT_EQ(run.Row(5).substr(57), "| >oooooooo*ooooooo< | ");
  EXPECT_EQ(run.Row(13).substr(57), "|          ^         | ");
  run.Send(keys::kEsc);
  EXPECT_EQ(run.WaitForExit(), 0);
}

// A notice that comes while the full screen is shown is held until the
// terminal is given back; its outside bytes are then shown as visible
// characters like those of every other notice.
TEST(ConsoleNotice, AHeldNoticeShowsItsNameAsVisibleCharacters) {
  TerminalRun run(ProgramPath("v-info"), {}, TerminalOptions{80, 25, {{"VANTOREL_SOUND", "wav:/x/\x1b[41mRED"}}});
  ASSERT_TRUE(run.WaitForText("EMS Free"));
  run.Send("t");  // the tone test opens the sound
  ASSERT_TRUE(run.WaitForText("Cursor up/down to change"));
  run.Send(keys::kEsc);
  ASSERT_TRUE(run.WaitForText("Screen CPS"));
  run.Send(keys::kEsc);
  EXPECT_EQ(run.WaitForExit(), 0);
  EXPECT_EQ(run.Output().find("\x1b[41m"), std::string::npos);
  EXPECT_NE(run.Text().find("/x/\u2190[41mRED"), std::string::npos) << run.Text();
}

// A terminal that cannot take a control sequence (TERM=dumb, or TERM
// unset) gets none from any utility: no colour, no clearing, no cursor
// moves or shapes; one whose entry has no colours gets no colours.
TEST_F(ConsoleOutput, ATerminalWithoutTheCapabilityGetsNoSequenceForIt) {
  const std::vector<std::vector<std::string>> runs = {
      {"v-cfg", "E", "VANTOREL.CFG", "EXPORT.TXT"}, {"v-info"}, {"v-color"}, {"vancostnl"}, {"v-light"},
      {"v-light", "c", "t"}, {"dt", "tree"}, {"v-dp", "gone", "DO_NOT_ASK"}, {"v-code", "E", "x.bin"},
      {"v-sound", "0"},
  };
  struct Term {
    const char* term;  // "" leaves TERM out
    const char* absent;  // never sent
  };
  for (const Term t : {Term{"dumb", "\x1b"}, Term{"", "\x1b"}, Term{"xterm-mono", "\x1b[0;9"}}) {
    for (const std::vector<std::string>& run : runs) {
      SCOPED_TRACE(run[0] + (run.size() > 1 ? " " + run[1] : "") + " with TERM=" + t.term);
      fs::create_directories(dir_ / "gone/inner");
      support::RunOptions options;
      options.locale = "C.UTF-8";
      options.colour = true;
      options.columns = 80;
      options.rows = 25;
      options.timeout_ms = 20000;
      options.environment = {{"VANTOREL_MACHINE", "xt-cga"}};
      if (*t.term) {
        options.term = t.term;
      } else {
        options.unset = {"TERM"};
      }
      const support::RunResult result = support::RunOnTerminal(
          ProgramPath(run[0]), std::vector<std::string>(run.begin() + 1, run.end()), "\x1b", dir_.string(), options);
      EXPECT_NE(result.exit_code, -2) << result.output;
      EXPECT_FALSE(result.output.empty());
      EXPECT_EQ(result.output.find(t.absent), std::string::npos) << result.output;
    }
  }
}

}  // namespace

// v-light run as a batch file runs it, against a private X server (Xvfb)
// and against no reachable keyboard at all: exit codes, what the server's
// keyboard holds afterwards, and what is said on standard error.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "lights/tests/xvfb_server.h"
#include "tests/support/program_run.h"

namespace {

using lights_testing::ServerLocks;
using lights_testing::XvfbServer;

// Lock bits as ServerLocks reports them, joined with |: Caps and Num together are 0x60.
constexpr unsigned C = 0x40, N = 0x20, S = 0x10;

using Result = support::RunResult;

// Runs v-light with standard input from /dev/null, standard output and
// error to pipes, in UTF-8, and DISPLAY as given (none when empty).
Result RunVLight(const std::vector<std::string>& args, const std::string& display) {
  support::RunOptions options;
  options.locale = "C.UTF-8";
  options.colour = true;
  options.input_file = "/dev/null";
  if (!display.empty()) options.environment = {{"DISPLAY", display}};
  return support::RunProgram(support::Utility("v-light"), args, "", "", options);
}

// GoogleTest builds a new fixture object for each test, so each has its own server and no locks
// carry over between tests. Without Xvfb the tests are skipped, not failed.
class X11Keyboard : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!server_.Running()) GTEST_SKIP() << "Xvfb did not start";
  }
  XvfbServer server_;
};

// The steps share one server and build on each other, so their order matters. A test action exits
// with 1 when the lock is on and 0 when it is off: "c t" gives 0 at first, then 1 after "caps on".
// An unknown first word exits with 0 and a missing action with 2, both leaving the locks as they
// were.
TEST_F(X11Keyboard, LocksSetByOneRunAreTestedByTheNext) {
  struct Step {
    std::vector<std::string> args;
    int exit_code;
    unsigned locks_after;
  };
  // args             exit  server locks after
  const std::vector<Step> steps = {
      {{"c", "t"},        0, 0},
      {{"caps", "on"},    0, C},
      {{"c", "t"},        1, C},
      {{"n", "t"},        0, C},
      {{"NUM", "1"},      0, C | N},
      {{"n", "test"},     1, C | N},
      {{"s", "on"},       0, C | N | S},
      {{"scroll", "t"},   1, C | N | S},
      {{"caps", "off"},   0, N | S},
      {{"c", "t"},        0, N | S},
      {{"s", "0"},        0, N},
      {{"xyz", "on"},     0, N},
      {{"caps"},          2, N},
      {{},                2, N},
      {{"n", "off"},      0, 0},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(testing::PrintToString(step.args));
    const Result r = RunVLight(step.args, server_.Display());
    EXPECT_EQ(r.exit_code, step.exit_code);
    EXPECT_EQ(r.errors, "") << "the server's keyboard is reached: no notice";
    EXPECT_EQ(ServerLocks(server_.Display()), step.locks_after);
  }
}

TEST_F(X11Keyboard, TurboGivesTheServerTheFastestRepeat) {
  // Checked beforehand, so that the match below can only come from the run and not from the
  // server's defaults.
  EXPECT_NE(lights_testing::ServerRepeat(server_.Display()), std::make_pair(250u, 33u));
  EXPECT_EQ(RunVLight({"TURBO"}, server_.Display()).exit_code, 0);
  EXPECT_EQ(lights_testing::ServerRepeat(server_.Display()), std::make_pair(250u, 33u));
}

// What the test run prints off a terminal: its two lines and the empty
// line, then the panel at column 60 of rows 9 to 11, as on the PC's screen.
std::string TestLines(const std::string& lock, bool caps, bool num, bool scroll) {
  const std::string panel_indent(59, ' ');
  auto state = [](bool on) { return on ? "On" : "Off"; };
  // Two text lines fill rows 1 and 2, six line feeds leave rows 3 to 8 empty, and the panel starts
  // on row 9. The errorlevel is fixed at 0, so the tested lock must be one that is off.
  return "Vantorel: Testing " + lock + "\nReturning errorlevel 0\n" + std::string(6, '\n') + panel_indent +
         " Caps Lock   : " + state(caps) + "\n" + panel_indent + " Num Lock    : " + state(num) + "\n" + panel_indent +
         " Scroll Lock : " + state(scroll) + "\n";
}

TEST(NoKeyboard, OneNoticeAndTheExitCodes) {
  const std::string kNotice = "v-light: keyboard: no Linux console or X display: states last this run only\n";
  struct Case {
    std::vector<std::string> args;
    std::string display;
    int exit_code;
    std::optional<std::string> output;  // to a pipe as to a terminal; the help screen: below
  };
  // args            DISPLAY            exit  output
  const std::vector<Case> cases = {
      {{"caps", "on"}, "",                0,    "Vantorel: Setting Caps Lock On\n"},
      {{"c", "t"},     "",                0,    TestLines("Caps Lock", false, false, false)},
      {{"turbo"},      "",                0,    "Vantorel: Turbo enabled...\n"},
      {{"caps"},       "",                2,    " Use Off, On or Test (0,1,T) as last statement\n"},
      {{"xyz", "1"},   "",                0,    " Use only CAPS, SCROLL or NUM (C,S,N)\n"},
      {{},             "",                2,    std::nullopt},
      {{"n", "t"},     ":nonexistent.0",  0,    TestLines("Num Lock", false, false, false)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args) + " DISPLAY=" + c.display);
    const Result r = RunVLight(c.args, c.display);
    EXPECT_EQ(r.exit_code, c.exit_code);
    EXPECT_EQ(r.errors, kNotice);
    if (c.output) {
      EXPECT_EQ(r.output, *c.output);
    }
  }
}

TEST(NoKeyboard, OffATerminalTheHelpScreenIsItsTextLines) {
  const Result r = RunVLight({}, "");
  EXPECT_EQ(r.exit_code, 2);
  std::vector<std::string> lines;
  for (size_t at = 0; at < r.output.size();) {
    const size_t end = r.output.find('\n', at);
    // Must stop the test here: npos + 1 wraps to 0, and the loop would start over without end.
    ASSERT_NE(end, std::string::npos) << "every line ends";
    lines.push_back(r.output.substr(at, end - at));
    at = end + 1;
  }
  // Also guards the indexing below, which reaches lines[21].
  ASSERT_EQ(lines.size(), 22u) << r.output;  // down to the last text, row 22 (a line feed ends the examples)
  // rfind with position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(lines[0].rfind("\u2584\u2584\u2584", 0), 0u) << "the logo's first row: " << lines[0];
  // The title starts after 26 spaces and is 22 characters long, ending at column 48; 11 more
  // spaces bring the panel to column 60. The rule below it is one longer and gets 10.
  const std::string panel_indent(59 - 48, ' ');
  const std::vector<std::string> rows_9_to_22 = {
      std::string(26, ' ') + "Vantorel lights On/Off" + panel_indent + " Caps Lock   : Off",
      std::string(26, ' ') + [] {
        // The line character takes several bytes in UTF-8, so it is appended as a string, 23
        // times, rather than repeated as one char.
        std::string line;
        for (int i = 0; i < 23; ++i) line += "\u2500";
        return line;
      }() + std::string(59 - 49, ' ') + " Num Lock    : Off",
      std::string(59, ' ') + " Scroll Lock : Off",
      " Syntax :  V-LIGHT Key/Extra Action",
      "",
      " Key    :  CAPS, SCROLL or NUM (short C,S,N)",
      " Extra  :  TURBO for Turbo keyboard rate, FLASH for Flashing lights",
      " Action :  On, Off, Test (short 0=Off, 1=On, T=Test)",
      "",
      " V-LIGHT Caps On     <=- Will turn Caps Lock on     (Short: V-LIGHT C 1)",
      " V-LIGHT Scroll Off  <=- Will turn Scroll Lock off  (Short: V-LIGHT S 0)",
      " V-LIGHT Num Test    <=- Will test Num Lock         (Short: V-LIGHT N T)",
      " V-LIGHT Turbo       <=- Will enable turbo keyboard rate",
      " V-LIGHT Flash       <=- Will flash the lights",
  };
  // lines[0] is row 1, so row 9 is lines[8].
  for (size_t i = 0; i < rows_9_to_22.size(); ++i) EXPECT_EQ(lines[8 + i], rows_9_to_22[i]) << "row " << 9 + i;
}

}  // namespace

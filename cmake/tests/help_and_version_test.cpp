// --help and --version on the nine utilities: the exact first word only,
// the usage text as the tool shows it for a wrong command line, exit code 0.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/program_run.h"
#include "tests/support/temp_tree.h"

namespace {

using support::RunShell;
using support::ShellQuoted;
using support::RunResult;
using support::WithoutCr;

RunResult RunTool(const std::string& command_line, const std::string& folder) {
  return RunShell(ShellQuoted(VANTOREL_BIN_DIR) + "/" + command_line, folder);
}

struct Tool {
  const char* command;
  const char* usage_start;  // how its usage text starts and how it ends
  const char* usage_end;
  // Null and "" differ: "" runs the tool with no arguments at all, while null skips the
  // comparison.
  const char* wrong_line;   // arguments that show the usage today; null: none does off a terminal
};

// command      usage starts                   ends                                wrong line
const Tool kTools[] = {
    {"v-cfg",     "Syntax:   V-CFG command",    "V-CFG I VANTOREL.CFG IMPORT.TXT",  "x"},
    {"v-info",    "Syntax: V-INFO [/M]",        "(/M: monochrome colours)",         nullptr},
    {"v-color",   "Syntax: V-COLOR",            "print its value)",                 nullptr},
    {"vancostnl", "Syntax: VANCOSTNL",          "writes VANCSTNL.CST)",             nullptr},
    {"v-light",   " Syntax :  V-LIGHT Key",     "<=- Will flash the lights",        nullptr},
    {"v-dp",      "Dirpurge syntax:   V-DP",    "path-to-kill  [DO_NOT_ASK]",       ""},
    {"dt",        "Syntax: DT path",            "C:\\TOOLS\\UTILITY )",             "no-such-folder"},
    {"v-code",    "Syntax   :  V-CODE mode",    "to send binary files in messages", ""},
    {"v-sound",   "Syntax  : V-SOUND sound",    "Example : V-SOUND 7",              ""},
};

// The part of `text` from `start` to the end of the line that ends with `end`.
std::string Between(const std::string& text, const std::string& start, const std::string& end) {
  const size_t from = text.find(start);
  if (from == std::string::npos) return "";
  // The search for the end starts at the start marker, so an earlier match does not count, and the
  // added line end makes the marker close its line. In "a\nSyntax: b)\n" with "Syntax" and "b)",
  // from is 2 and to is 10, so 10 + 2 + 1 - 2 = 11 characters come back, line end included.
  const size_t to = text.find(end + "\n", from);
  if (to == std::string::npos) return "";
  return text.substr(from, to + end.size() + 1 - from);
}

TEST(HelpAndVersion, HelpIsTheUsageTextThenTheLinuxNotes) {
  platform::testing::TempTree scratch;
  for (const Tool& tool : kTools) {
    SCOPED_TRACE(tool.command);
    const RunResult help = RunTool(std::string(tool.command) + " --help", scratch.Root());
    EXPECT_EQ(help.exit_code, 0);
    EXPECT_EQ(help.errors, "");
    const std::string text = WithoutCr(help.output);
    const std::string usage = Between(text, tool.usage_start, tool.usage_end);
    ASSERT_NE(usage, "") << text;
    EXPECT_TRUE(text.starts_with(usage + "\n")) << "the usage text, then an empty line:\n" << text;
    EXPECT_TRUE(text.ends_with("\nManual: man " + std::string(tool.command) + "\n")) << text;
    for (char c : text.substr(usage.size())) {
      EXPECT_TRUE(c == '\n' || (c >= ' ' && c < 127)) << "the notes are plain ASCII: " << int(c);
    }
    if (tool.wrong_line) {
      const RunResult wrong = RunTool(std::string(tool.command) + " " + tool.wrong_line, scratch.Root());
      EXPECT_EQ(Between(WithoutCr(wrong.output), tool.usage_start, tool.usage_end), usage)
          << "the same usage text as for a wrong command line:\n" << wrong.output;
    }
  }
}

TEST(HelpAndVersion, VersionIsTheCommandAndTheProjectVersion) {
  platform::testing::TempTree scratch;
  for (const Tool& tool : kTools) {
    SCOPED_TRACE(tool.command);
    const RunResult version = RunTool(std::string(tool.command) + " --version", scratch.Root());
    EXPECT_EQ(version.exit_code, 0);
    EXPECT_EQ(version.errors, "");
    EXPECT_EQ(WithoutCr(version.output), std::string(tool.command) + " (Vantorel utilities) " VANTOREL_VERSION "\n");
  }
}

// Anything else that begins with "-" is an unknown option: one line on
// standard error and exit code 2, before the tool writes anything.
TEST(HelpAndVersion, OnlyTheExactFirstWordCounts) {
  platform::testing::TempTree scratch;
  struct Case {
    std::string command_line;
    int exit_code;
    std::string same_output_as;  // "": nothing on standard output
    std::string errors;
  };
  // command line              exit  output as for  standard error
  const Case cases[] = {
      {"v-cfg --HELP",           2,    "",          "v-cfg: unknown option --HELP; see v-cfg --help\n"},
      {"v-cfg --help=all",       2,    "",          "v-cfg: unknown option --help=all; see v-cfg --help\n"},
      {"v-cfg -h",               2,    "",          "v-cfg: unknown option -h; see v-cfg --help\n"},
      {"v-cfg --versio",         2,    "",          "v-cfg: unknown option --versio; see v-cfg --help\n"},
      {"v-cfg ' --version'",     1,    "v-cfg x",   ""},
      {"v-sound x --help",       2,    "",          "v-sound: unknown option --help; see v-sound --help\n"},
      {"v-code e --version",     2,    "",          "v-code: unknown option --version; see v-code --help\n"},
      {"v-sound -- --help",      0,    "v-sound x", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command_line);
    const RunResult run = RunTool(c.command_line, scratch.Root());
    EXPECT_EQ(run.exit_code, c.exit_code);
    EXPECT_EQ(run.errors, c.errors);
    EXPECT_EQ(run.output.find("Manual: man"), std::string::npos);
    EXPECT_EQ(run.output.find("(Vantorel utilities)"), std::string::npos);
    EXPECT_EQ(run.output, c.same_output_as.empty() ? "" : RunTool(c.same_output_as, scratch.Root()).output);
  }
}

}  // namespace

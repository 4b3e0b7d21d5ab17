// Every example of the manual pages (their EXAMPLES blocks, and any block
// of "$ " commands), every command of the README's blocks that starts a
// utility and every example of a --help ("On Linux: ...") runs, in a scratch folder, with the result that the page gives:
// it succeeds, it shows the lines printed under a "$ " command, the files
// of its "# writes FILE" comment exist, and what its utility's rows below
// promise holds. A page's examples run in order in one folder, so an
// example may use what an earlier one made; each README block has a folder
// of its own.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cmake/tests/documented_pages.h"
#include "cmake/tests/documented_runs.h"
#include "cmake/tests/utilities.h"

namespace {

namespace fs = std::filesystem;
using documented::Answering;
using documented::OnTerminal;
using documented::RunWay;
using documented::kDown;
using documented::kEnter;
using documented::kEsc;
using documented::kRight;
using documented::Scratch;


// How the examples of a utility run: a person at the terminal, the
// answer to a question, the folder or file that the example names. In
// `prepare` and `left` the example's words after the utility's name are
// "$@".
struct UtilityWay {
  const char* utility;
  RunWay way;
  const char* prepare;  // shell, before the example
  const char* left;     // shell, after it: succeeds when the result is there
  const char* shown;    // what its output holds when it did its work
};

// clang-format off
const UtilityWay kUtilityWays[] = {
  // utility    how it runs                 before                                    after                     shown
  {"v-info",    OnTerminal({kEsc}),         "",                                       "",                       ""},
  {"v-color",   OnTerminal({kEsc}),         "",                                       "",                       ""},
  {"vancostnl", OnTerminal({"020\r", "j"}), "rm -f VANCSTNL.CST",                     "test -f VANCSTNL.CST",   "Klaar!"},
  {"v-dp",      Answering("y\n"),           "mkdir -p \"$1/sub\" && echo x >\"$1/sub/file\"",
                                                                                      "! test -e \"$1\"",       ""},
  {"v-code",    {},                         "case $1 in [Ee]*) test -e \"$2\" || printf 'RIFF' >\"$2\";; esac",
                                                                                      "",                       ""},
};

// Examples that need more than their utility's way, by their command line.
struct ExampleWay {
  const char* command;
  RunWay way;
  const char* prepare;
  const char* writes;  // a file it leaves, "" for none
  const char* left = "";  // shell, after it, in place of its utility's
};

const ExampleWay kExampleWays[] = {
  // command                                           how it runs
  {"v-color",                                           OnTerminal({kRight, kRight, kRight, kRight, kRight, kRight,
                                                                    kRight, kRight, kDown, kEnter}),
                                                        "", ""},
  {"VANTOREL_SOUND=wav:tone.wav v-info",                OnTerminal({"t", kEsc, kEsc}), "", "tone.wav"},
  {"v-cfg e ~/vantorel/vantorel.cfg /tmp/EXPORT.TXT",   {}, "mkdir -p ~/vantorel && cp $SAMPLE ~/vantorel/VANTOREL.CFG",
                                                        "tmp/EXPORT.TXT"},
  {"v-cfg I VANTOREL.CFG IMPORT.TXT",                   {}, "v-cfg E VANTOREL.CFG IMPORT.TXT >/dev/null", ""},
  {"v-code d ~/mail/message.txt",                       {}, "mkdir -p ~/mail && printf 'From: anna\\r\\n\\r\\n"
                                                        "begin 644 HI.TXT\\r\\n#2&DA\\r\\n`\\r\\nend\\r\\n' >~/mail/message.txt",
                                                        "home/mail/HI.TXT"},
  {"dt /srv --export srv.json && ncdu -f srv.json",     OnTerminal({"q"}), "", "srv.json"},
  {"v-dp old-build --dry-run",                          {}, "", "", "test -f \"$1/sub/file\""},
};
// clang-format on

struct Example {
  std::string where;  // page:line
  std::string command;
  std::vector<std::string> shows;  // lines printed under a "$ " command
};

// The words of a command line after the utility's name, as typed, up to
// the end of that command.
std::string WordsAfter(const std::string& command, const std::string& utility) {
  size_t at = command.find(utility + " ");
  if (at == std::string::npos) return "";
  at += utility.size();
  const size_t end = std::min(command.find_first_of(";|&<>#", at), command.size());
  return command.substr(at, end - at);
}

// The utility that the command line runs, "" when none.
std::string UtilityOf(const std::string& command) {
  std::string found;
  size_t found_at = std::string::npos;
  for (const char* utility : packaging::testing::kUtilities) {
    for (size_t at = command.find(utility); at != std::string::npos; at = command.find(utility, at + 1)) {
      const bool starts = at == 0 || command[at - 1] == ' ' || command[at - 1] == '/';
      const size_t after = at + std::string(utility).size();
      const bool ends = after == command.size() || command[after] == ' ';
      if (starts && ends && at < found_at) {
        found = utility;
        found_at = at;
      }
    }
  }
  return found;
}

bool ShellComplete(const std::string& text) {
  return support::RunProgram("/bin/bash", {"-n", "-c", text}, "", "").exit_code == 0;
}

// The examples of a manual page's block.
std::vector<Example> ExamplesOf(const documented::Block& block) {
  std::vector<Example> examples;
  const bool prompted = !block.lines.empty() && block.lines.front().starts_with("$ ");
  if (!prompted && (block.section != "EXAMPLES" || block.illustration || block.lines.empty() ||
                    !documented::IsCommandLine(block.lines.front()))) {
    return examples;
  }
  for (size_t i = 0; i < block.lines.size(); ++i) {
    const std::string where = block.page + ":" + std::to_string(block.line + static_cast<int>(i));
    const std::string& line = block.lines[i];
    if (prompted) {
      if (line.starts_with("$ ")) {
        examples.push_back({where, line.substr(2), {}});
      } else if (!line.empty()) {
        examples.back().shows.push_back(line);
      }
      continue;
    }
    if (line.empty()) continue;
    Example example{where, line, {}};
    while (!ShellComplete(example.command) && i + 1 < block.lines.size()) example.command += "\n" + block.lines[++i];
    examples.push_back(example);
  }
  return examples;
}

std::vector<Example> ReadmeExamplesOf(const documented::Block& block) {
  std::vector<Example> examples;
  for (size_t i = 0; i < block.lines.size(); ++i) {
    if (!documented::UtilityStarted(block.lines[i]).empty()) {
      examples.push_back({block.page + ":" + std::to_string(block.line + static_cast<int>(i)), block.lines[i], {}});
    }
  }
  return examples;
}

// The file that a "# writes FILE" comment names, "" when none.
std::string WrittenFile(const std::string& command) {
  const size_t at = command.find("# writes ");
  if (at == std::string::npos) return "";
  const std::string rest = command.substr(at + 9);
  return rest.substr(0, rest.find_first_of(" \n"));
}

void ExpectRunsAsDocumented(const Example& example, const Scratch& scratch) {
  SCOPED_TRACE(example.where + ": " + example.command);
  const std::string utility = UtilityOf(example.command);
  RunWay way;
  std::string prepare, left, shown, writes = WrittenFile(example.command);
  for (const UtilityWay& u : kUtilityWays) {
    if (utility == u.utility) {
      way = u.way;
      prepare = u.prepare;
      left = u.left;
      shown = u.shown;
    }
  }
  // A README line's comment is not part of its command.
  std::string command = example.command.substr(0, example.command.find("  #"));
  while (command.ends_with(' ')) command.pop_back();
  for (const ExampleWay& e : kExampleWays) {
    if (command == e.command) {
      way = e.way;
      if (*e.prepare) prepare = e.prepare;
      if (*e.writes) writes = e.writes;
      if (*e.left) left = e.left;
    }
  }
  const std::string words = WordsAfter(example.command, utility);
  if (!prepare.empty()) {
    const support::RunResult prepared = scratch.Run("set -- " + words + "; " + prepare);
    ASSERT_EQ(prepared.exit_code, 0) << "preparing: " << prepare << "\n" << prepared.errors;
  }
  const support::RunResult run = scratch.Run(example.command, way);
  ASSERT_EQ(run.not_run, "");
  EXPECT_EQ(run.exit_code, 0) << run.output << run.errors;
  const std::string output = support::WithoutCr(run.output);
  if (!shown.empty()) {
    EXPECT_NE(output.find(shown), std::string::npos) << output;
  }
  size_t from = 0;
  for (const std::string& line : example.shows) {
    const size_t at = output.find(line, from);
    EXPECT_NE(at, std::string::npos) << "shows, in this order: " << line << "\n" << output;
    if (at != std::string::npos) from = at + line.size();
  }
  if (!writes.empty()) {
    EXPECT_TRUE(fs::exists(scratch.Path(writes))) << "writes " << writes;
  }
  if (!left.empty()) {
    const support::RunResult after = scratch.Run("set -- " + words + "; " + left);
    EXPECT_EQ(after.exit_code, 0) << "afterwards: " << left;
  }
}

// What a reader's folder holds: the sample configuration, a sound file,
// vancostnl's data where an installation for the user has it.
void Furnish(const Scratch& scratch) {
  const support::RunResult furnished = scratch.Run(
      "cp $SAMPLE VANTOREL.CFG && printf 'RIFF' >PLING.WAV && mkdir -p ~/.local/share/vantorel &&"
      " cp $DATA/PTTBASIS.DAT $DATA/BUITELND.DAT ~/.local/share/vantorel/");
  ASSERT_EQ(furnished.exit_code, 0) << furnished.errors;
}

TEST(DocumentedExamples, EveryExampleOfTheManualPagesRunsAsDocumented) {
  for (const char* utility : packaging::testing::kUtilities) {
    const std::string name = std::string("man/") + utility + ".1";
    Scratch scratch;
    Furnish(scratch);
    for (const documented::Block& block : documented::ReadManPage(VANTOREL_SOURCE_DIR, name).blocks) {
      for (const Example& example : ExamplesOf(block)) ExpectRunsAsDocumented(example, scratch);
    }
  }
}

TEST(DocumentedExamples, EveryUtilityCommandOfTheReadmeRunsAsDocumented) {
  for (const documented::Block& block : documented::ReadReadme(VANTOREL_SOURCE_DIR, "README.md").blocks) {
    Scratch scratch;
    Furnish(scratch);
    for (const Example& example : ReadmeExamplesOf(block)) ExpectRunsAsDocumented(example, scratch);
  }
}

// The examples that `utility --help` gives after "On Linux:".
std::vector<Example> HelpExamplesOf(const std::string& utility, const Scratch& scratch) {
  const std::string help = support::WithoutCr(scratch.Run(utility + " --help").output);
  constexpr std::string_view kLabel = "On Linux: ";
  std::vector<Example> examples;
  bool in_examples = false;
  size_t number = 0;
  for (size_t start = 0, end; start < help.size(); start = end + 1) {
    end = std::min(help.find('\n', start), help.size());
    const std::string line = help.substr(start, end - start);
    ++number;
    if (line.starts_with(kLabel) || (in_examples && line.starts_with(std::string(kLabel.size(), ' ')))) {
      in_examples = true;
      examples.push_back({utility + " --help, line " + std::to_string(number), line.substr(kLabel.size()), {}});
    } else {
      in_examples = false;
    }
  }
  return examples;
}

TEST(DocumentedExamples, EveryExampleOfTheHelpRunsWithTheLinuxName) {
  for (const char* utility : packaging::testing::kUtilities) {
    Scratch scratch;
    Furnish(scratch);
    const std::vector<Example> examples = HelpExamplesOf(utility, scratch);
    EXPECT_FALSE(examples.empty()) << utility << " --help gives no example";
    for (const Example& example : examples) {
      EXPECT_EQ(UtilityOf(example.command), utility) << example.where << ": " << example.command;
      ExpectRunsAsDocumented(example, scratch);
    }
  }
}

}  // namespace

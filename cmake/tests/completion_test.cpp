// The bash completion of the nine utilities, run as bash runs it: the
// bash-completion package's functions, then completion/vantorel, then its
// function on a command line typed in a folder of a few names.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/program_run.h"
#include "tests/support/temp_tree.h"

namespace {

using support::RunProgram;
using support::RunResult;

// The completions of `line` (the cursor at its end), sorted, one a line.
std::string Completions(const std::string& line, const std::string& folder) {
  // The word after the script in the call below becomes $0, so $1 is the completion file and $2
  // the typed line. `read` splits at blanks and drops a trailing one, so the script adds an empty
  // word for it: "v-cfg " gives the words "v-cfg" and "", with COMP_CWORD 1. The function gets the
  // command, the current word and the previous one, the three arguments bash itself passes. The C
  // locale fixes the order: "-" before digits, capitals, then small letters.
  const std::string script = R"(
. /usr/share/bash-completion/bash_completion
. "$1"
COMP_LINE=$2
COMP_POINT=${#COMP_LINE}
read -r -a COMP_WORDS <<<"$COMP_LINE"
[[ $COMP_LINE == *' ' ]] && COMP_WORDS+=('')
COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
_vantorel "${COMP_WORDS[0]}" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort
)";
  // Without --norc and --noprofile the startup files of whoever runs the test could define
  // completions of their own and change the result.
  const RunResult run = RunProgram("/bin/bash",
                                   {"--norc", "--noprofile", "-c", script, "bash",
                                    VANTOREL_SOURCE_DIR "/completion/vantorel", line},
                                   "", folder);
  // Anything on standard error fails the row, even when the completions are right. The check does
  // not return, so the words are still compared.
  EXPECT_EQ(run.errors, "") << line;
  std::string words;
  // Each turn takes one line, and `end + 1` steps over its newline. For "E\nI\n" the starts are 0
  // and 2, and 4 is the size, which ends the loop.
  for (size_t start = 0, end; start < run.output.size(); start = end + 1) {
    end = run.output.find('\n', start);
    if (end == std::string::npos) end = run.output.size();
    // With no completions printf still writes one empty line. Skipping it makes the result "",
    // which is what the row for "v-light turbo " expects.
    if (end > start) words += (words.empty() ? "" : " ") + run.output.substr(start, end - start);
  }
  return words;
}

TEST(Completion, OffersTheWordsAndTheNamesOfEachPlace) {
  platform::testing::TempTree scratch;
  for (const char* folder : {"Sub", "Sub/inner", "old-build"}) scratch.Dir(folder);
  // CONFIG.TXT and config.txt must be two files, so the folder needs a file system that tells case
  // apart. The rows for CON and Con rest on that pair: capitals alone offer one name, mixed case
  // offers both.
  for (const char* file : {"VANTOREL.CFG", "old.cfg", ".hidden.cfg", "config.txt", "CONFIG.TXT", "notes.md",
                           "PLING.UUE", "mail.uue", "Sub/IN.CFG", "Sub/readme.txt"}) {
    scratch.File(file, 1);
  }
  struct Case {
    // A blank at the end counts: it starts a new, empty word, where without it the last word is
    // the one being completed.
    const char* line;
    // Joined by single blanks in the byte order of the sort, so a new name has to go in its sorted
    // place in the row.
    const char* completions;
  };
  // typed                          completions (folders without their slash)
  const Case cases[] = {
      {"v-cfg ",                    "-- --check --diff --help --version E I"},
      {"v-cfg e",                   "e"},
      {"v-cfg E ",                  "Sub VANTOREL.CFG old-build old.cfg"},
      {"v-cfg export v",            "VANTOREL.CFG"},
      {"v-cfg I VANTOREL.CFG ",     "- CONFIG.TXT Sub config.txt old-build"},
      {"v-cfg I VANTOREL.CFG CON",  "CONFIG.TXT"},
      {"v-cfg I VANTOREL.CFG Con",  "CONFIG.TXT config.txt"},
      {"v-cfg E Sub/",              "Sub/IN.CFG Sub/inner"},
      {"v-cfg --diff old.cfg ",     "CONFIG.TXT Sub config.txt old-build"},
      {"v-code ",                   "-- --help --version D E"},
      {"v-code D ",                 "- PLING.UUE Sub mail.uue old-build"},
      {"v-code d p",                "PLING.UUE"},
      {"v-code E notes.md ",        "- --base64"},
      {"v-code E - ",               "CONFIG.TXT PLING.UUE Sub VANTOREL.CFG config.txt mail.uue notes.md "
                                    "old-build old.cfg"},
      {"v-light ",                  "-- --help --version C CAPS FLASH N NUM S SCROLL TURBO"},
      {"v-light caps o",            "off on"},
      {"v-light S ",                "0 1 OFF ON T TEST"},
      {"v-light turbo ",            ""},
      {"v-sound ",                  "-- --help --version 1 2 3 4 5 6 7 8 9"},
      {"dt ",                       "-- --export --help --version Sub old-build"},
      {"dt --export - ",            "Sub old-build"},
      {"v-dp o",                    "old-build"},
      {"v-dp old-build ",           "--dry-run DO_NOT_ASK"},
      {"v-dp old-build do",         "do_not_ask"},
      {"v-dp old-build DO_NOT_ASK ", "--dry-run"},
      {"v-dp -- ",                  "Sub old-build"},
      {"v-dp -- -",                 ""},
      {"v-info ",                   "-- --help --json --version /M"},
      {"v-color --attr 31 ",        "--sgr"},
      {"vancostnl ",                "-- --help --version"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Completions(c.line, scratch.Root()), c.completions) << "typed: " << c.line;
  }
}

}  // namespace

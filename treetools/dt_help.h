/*
 * Gathers constant text and the option table into kDtHelp, which main hands to StartCommandLine;
 * the --export declared here is the word main then looks up with ValueOf, so the two spellings
 * must agree.
 */
#pragma once
// What `dt --help` shows: the usage text, then the Linux side of the tool.

#include <array>
#include <string_view>

#include "platform/terminal/help_and_version.h"
#include "treetools/dir_tally.h"

namespace treetools {

// Shares the banner's string, so usage text and banner cannot drift apart.
inline constexpr std::array<std::string_view, 1> kDtUsageLines = {kDirTallySyntax};

// Change the size with the text: a thirteenth string does not compile, and a lost comma joins two
// lines and leaves an empty one at the end.
inline constexpr std::array<std::string_view, 12> kDtNotes = {
    "dt [path] --export FILE also writes the scan for ncdu -f and gdu -f (ncdu's",
    "JSON format; - for standard output, the listing then on standard error).",
    "Without a path the current folder is listed. The path may use \\ or / and",
    "a drive letter; each part is found regardless of case when no entry has",
    "exactly that name. A link given as the path is followed, links inside",
    "the tree never are. A key pressed on the terminal stops the listing.",
    "Environment: VANTOREL_WALK_WORKERS (helper threads, 0 to 64); NO_COLOR;",
    "TERM; VANTOREL_MACHINE (a simulated PC, see man v-info).",
    "Exit status: 0 every entry was read; 1 the path or an entry could not be",
    "read (named on standard error), or an unknown profile; 2 an unknown",
    "option; the DOS error number after a failure to write standard output.",
    "Manual: man dt",
};

// The single quotes keep a shell from eating the backslashes.
inline constexpr std::array<std::string_view, 3> kDtExamples = {
    "dt .",
    "dt /usr/share/doc",
    "dt 'C:\\usr\\share\\doc'",
};

// The words that begin with "-" (platform/dos/command_line.h).
//   word, what its value is
inline constexpr std::array<platform::OptionWord, 1> kDtOptions = {{
    {"--export", "FILE"},
}};

inline constexpr platform::ToolHelp kDtHelp{"dt", kDtUsageLines, kDtNotes, kDtExamples, kDtOptions};

}  // namespace treetools

/*
 * Holds the help texts and the option list of v-dp as compile-time constants, joined in kVdpHelp,
 * which main gives to StartCommandLine.
 */
#pragma once
// What `v-dp --help` shows: the usage text, then the Linux side of the tool.

#include <array>
#include <string_view>

#include "platform/terminal/help_and_version.h"
#include "treetools/dir_purge.h"

namespace treetools {

inline constexpr std::array<std::string_view, 1> kVdpUsageLines = {kDirPurgeSyntax};

// The size is written out: a line more than 14 does not compile, and a line fewer leaves an empty
// one at the end, as does a forgotten comma, which joins two lines.
inline constexpr std::array<std::string_view, 14> kVdpNotes = {
    "v-dp path --dry-run walks as a removal would and shows its figures, names",
    "what would stay, and changes nothing; exit status 0 when all would go.",
    "The path may use \\ or / and a drive letter; the folder must be named",
    "exactly, with its case. Links are removed, never followed; a folder with",
    "another file system mounted on it is left alone.",
    "A key pressed on the terminal stops the walk; the question is answered",
    "from standard input. What cannot be removed is named on standard error.",
    "Environment: VANTOREL_WALK_WORKERS (helper threads, 0 to 64); NO_COLOR;",
    "TERM; VANTOREL_MACHINE (a simulated PC, see man v-info).",
    "Exit status: 0 when the folder is gone or nothing was to be done; 1 when",
    "it is still there (also when refused: empty, the root, ending in . or ..),",
    "or an unknown profile; 2 an unknown option; the DOS error number after a",
    "failure to write standard output.",
    "Manual: man v-dp",
};

// DO_NOT_ASK has no leading "-", so it is not listed in kVdpOptions.
inline constexpr std::array<std::string_view, 2> kVdpExamples = {
    "v-dp old-build",
    "v-dp old-build DO_NOT_ASK",
};

// The words that begin with "-" (platform/dos/command_line.h).
//   word, what its value is
inline constexpr std::array<platform::OptionWord, 1> kVdpOptions = {{
    {"--dry-run"},
}};

// main asks for "--dry-run" by its text, so the spelling there and in kVdpOptions must change
// together.
inline constexpr platform::ToolHelp kVdpHelp{"v-dp", kVdpUsageLines, kVdpNotes, kVdpExamples, kVdpOptions};

}  // namespace treetools

/*
 * Gathers the fixed help text and the option words of v-cfg into one compile-time object,
 * kVcfgHelp. The words --check and --diff stand bare in the option table, and what they do is told
 * in the notes, so a new or renamed option has to be changed in both places.
 */
#pragma once
// What `v-cfg --help` shows: the usage text, then the Linux side of the tool.

#include <array>
#include <string_view>

#include "cfgtool/driver.h"
#include "platform/terminal/help_and_version.h"

namespace cfgtool {

// The size is written out: an 18th string would not compile, while a dropped one, or a lost comma
// that joins two, leaves an empty last entry without an error. Sentences run on from one entry to
// the next, so their order matters.
inline constexpr std::array<std::string_view, 17> kVcfgNotes = {
    "Checks: v-cfg --check CFG [TXT] reads CFG as E does and TXT as I does,",
    "shows every line that I would refuse and a summary; exit 0 when both",
    "would be taken, else 1. v-cfg --diff CFG TXT lists each setting that I",
    "would change (its line now, \" -> \", its values after); exit 0 nothing,",
    "1 changes, 2 I would not run. Neither writes a file.",
    "Files: VANTOREL.CFG and CONFIG.TXT in the current folder, or as named.",
    "File names may use \\ or / and a drive letter; each part is found",
    "regardless of case when no entry has exactly that name. An import",
    "rewrites the configuration file through a new file in its folder, so a",
    "failed import leaves it as it was.",
    "A text file - is standard output for E (the messages go to standard",
    "error) and standard input for I; /dev/stdout, /dev/null are streams too.",
    "Environment: LANG, LC_ALL, LC_CTYPE (UTF-8 or ASCII console text).",
    "Exit status: 0 done; 1 the usage text, a file that cannot be opened, a",
    "failed check or a fatal stop; 2 an unknown option; the DOS error number",
    "(5, 19, 31, 39) after an input/output failure, named on standard error.",
    "Manual: man v-cfg",
};

inline constexpr std::array<std::string_view, 2> kVcfgExamples = {
    "v-cfg E VANTOREL.CFG EXPORT.TXT",
    "v-cfg I VANTOREL.CFG IMPORT.TXT",
};

// The words that begin with "-" (platform/dos/command_line.h).
//   word, what its value is
inline constexpr std::array<platform::OptionWord, 2> kVcfgOptions = {{
    {"--check"},
    {"--diff"},
}};

// The arguments go by position, and as the object is constexpr, the arrays must be declared above
// it and usable at compile time.
inline constexpr platform::ToolHelp kVcfgHelp{"v-cfg", kUsageLines, kVcfgNotes, kVcfgExamples, kVcfgOptions};

}  // namespace cfgtool

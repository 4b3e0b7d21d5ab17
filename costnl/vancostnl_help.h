#pragma once
// What `vancostnl --help` shows: the usage text, then the Linux side of the tool.

#include <array>
#include <string_view>

#include "platform/terminal/help_and_version.h"

namespace costnl {

// VanCostNL has no usage text of its own: its command line, in the same style.
inline constexpr std::array<std::string_view, 1> kUsageLines = {
    "Syntax: VANCOSTNL       (asks the area code, writes VANCSTNL.CST)",
};

inline constexpr std::array<std::string_view, 10> kVancostnlNotes = {
    "Files: PTTBASIS.DAT and BUITELND.DAT from the current folder, else from",
    "the vantorel folder of $XDG_DATA_HOME (~/.local/share), of each of",
    "$XDG_DATA_DIRS (/usr/local/share:/usr/share) and of the installation",
    "(share/vantorel); VANCSTNL.CST is written in the current folder.",
    "Environment: NO_COLOR, TERM, VANTOREL_MACHINE (see man v-info).",
    "Exit status: 0 the cost file was written, and after most failures; 1",
    "stopped at the prompt, a damaged BUITELND.DAT or an unknown profile; 2 an",
    "unknown option; the DOS error number after an input/output failure",
    "(named on standard error).",
    "Manual: man vancostnl",
};

inline constexpr std::array<std::string_view, 2> kVancostnlExamples = {
    "vancostnl",
    "printf '020\\nj' | vancostnl     # the keys from a pipe",
};

inline constexpr platform::ToolHelp kVancostnlHelp{"vancostnl", kUsageLines, kVancostnlNotes, kVancostnlExamples};

}  // namespace costnl

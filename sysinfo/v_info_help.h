#pragma once
// What `v-info --help` shows: the usage text, then the Linux side of the tool.

#include <array>
#include <string_view>

#include "platform/terminal/help_and_version.h"

namespace sysinfo {

// V-INFO has no usage text of its own: its one option, in the same style.
inline constexpr std::array<std::string_view, 1> kUsageLines = {
    "Syntax: V-INFO [/M]     (/M: monochrome colours)",
};

inline constexpr std::array<std::string_view, 8> kVinfoNotes = {
    "The report describes this machine as a DOS program sees it; Esc leaves.",
    "--json prints what it shows as one JSON object instead (see man v-info).",
    "Environment: VANTOREL_MACHINE=<profile> (a simulated PC, see man v-info);",
    "VANTOREL_SOUND=alsa|wav:PATH|off for the sound test; NO_COLOR; TERM.",
    "Files: reads /sys/class/dmi/id/bios_date and /proc/meminfo.",
    "Exit status: 0 done; 1 a terminal smaller than 80x24 or an unknown",
    "profile; 2 an unknown option; 255 no memory for a window.",
    "Manual: man v-info",
};

inline constexpr std::array<std::string_view, 1> kVinfoExamples = {
    "v-info /M",
};

// The words that begin with "-" (platform/dos/command_line.h).
//   word, what its value is
inline constexpr std::array<platform::OptionWord, 1> kVinfoOptions = {{
    {"--json"},
}};

inline constexpr platform::ToolHelp kVinfoHelp{"v-info", kUsageLines, kVinfoNotes, kVinfoExamples, kVinfoOptions};

}  // namespace sysinfo

#pragma once
// What `v-color --help` shows: the usage text, then the Linux side of the tool.

#include <array>
#include <string_view>

#include "platform/terminal/help_and_version.h"

namespace colorpick {

// V-COLOR has no usage text of its own: its command line, in the same style.
inline constexpr std::array<std::string_view, 1> kUsageLines = {
    "Syntax: V-COLOR         (pick a colour, print its value)",
};

inline constexpr std::array<std::string_view, 10> kVcolorNotes = {
    "Keys: arrows move, Home goes to the top left, B switches blink, Enter or",
    "Space takes the colour, Esc keeps the start value 7.",
    "Needs a terminal of at least 80x24 on standard input and output.",
    "--attr N (0 to 255, 0x.. or $..) prints the dialog's value line of N",
    "without the dialog; --sgr beside it adds the SGR sequence of N.",
    "Environment: VANTOREL_MACHINE=<profile> (a simulated PC, see man v-info);",
    "VANTOREL_SOUND=alsa|wav:PATH|off for the beep of Shift-Esc; TERM.",
    "Exit status: 0 done; 1 no terminal or an unknown profile; 2 an unknown",
    "option or a wrong N; 255 no memory for the dialog's window.",
    "Manual: man v-color",
};

inline constexpr std::array<std::string_view, 1> kVcolorExamples = {
    "v-color",
};

// The words that begin with "-" (platform/dos/command_line.h).
//   word, what its value is
inline constexpr std::array<platform::OptionWord, 2> kVcolorOptions = {{
    {"--attr", "N"},
    {"--sgr"},
}};

inline constexpr platform::ToolHelp kVcolorHelp{"v-color", kUsageLines, kVcolorNotes, kVcolorExamples, kVcolorOptions};

}  // namespace colorpick

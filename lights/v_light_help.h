/*
 * Constant text for the tool's help, fixed at compile time: kVlightHelp joins the program's name,
 * the shared kHelpLines, the notes and the examples into one ToolHelp. Nothing here runs code.
 */
#pragma once
// What `v-light --help` shows: the usage text, then the Linux side of the tool.

#include <array>
#include <string_view>

#include "lights/light_screens.h"
#include "platform/terminal/help_and_version.h"

namespace lights {

// The exit statuses repeat what RunVLight returns (kDone, kStateWasOn, kUsage), so change both
// together. The array size is written out: a line added without raising it does not compile, and
// one removed without lowering it leaves an empty last line.
inline constexpr std::array<std::string_view, 9> kVlightNotes = {
    "The keyboard is the Linux console's when standard input is one, else that",
    "of the X display that DISPLAY names (through libX11, when installed);",
    "with neither, one line on standard error says so and the states last",
    "for this run only.",
    "Environment: DISPLAY; NO_COLOR; TERM;",
    "VANTOREL_MACHINE=<profile> (a simulated PC, see man v-info).",
    "Exit status: 0 done; 1 the tested lock was on, or an unknown profile; 2",
    "the help screen (no arguments), a wrong action word or an unknown option.",
    "Manual: man v-light",
};

inline constexpr std::array<std::string_view, 5> kVlightExamples = {
    "v-light caps on       # or: v-light c 1",
    "v-light scroll off    # or: v-light s 0",
    "v-light num test      # or: v-light n t",
    "v-light turbo",
    "v-light flash",
};

inline constexpr platform::ToolHelp kVlightHelp{"v-light", kHelpLines, kVlightNotes, kVlightExamples};

}  // namespace lights

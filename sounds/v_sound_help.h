/*
 * Holds the constant text blocks of the tool's help and joins them with its name into one ToolHelp
 * value; the usage lines come from an included header.
 */
#pragma once
// What `v-sound --help` shows: the usage text, then the Linux side of the tool.

#include <array>
#include <string_view>

#include "platform/terminal/help_and_version.h"
#include "sounds/sound_effects.h"

namespace sounds {

// The size must match the list: an extra line fails to compile, while a missing one leaves an
// empty view at the end.
inline constexpr std::array<std::string_view, 9> kVsoundNotes = {
    "The speaker plays through ALSA's default device (libasound, when",
    "installed); without one the sound is off, said in one line on standard",
    "error.",
    "Environment: VANTOREL_SOUND=alsa (the device), wav:PATH (a 16-bit WAV",
    "file instead, written at once) or off; VANTOREL_MACHINE (see man v-info).",
    "Exit status: 0, also after the usage text; 1 an unknown profile; 2 an",
    "unknown option; the DOS error number after a failure to write standard",
    "output.",
    "Manual: man v-sound",
};

inline constexpr std::array<std::string_view, 1> kVsoundExamples = {
    "v-sound 7",
};

inline constexpr platform::ToolHelp kVsoundHelp{"v-sound", kUsageLines, kVsoundNotes, kVsoundExamples};

}  // namespace sounds

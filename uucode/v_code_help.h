/*
 * Holds the help text as compile-time tables and ties them into one object, which main hands to
 * StartCommandLine before it parses the request. The usage lines come from screen_texts.h, since
 * main also prints them alone for the Usage action.
 */
#pragma once
// What `v-code --help` shows: the usage text, then the Linux side of the tool.

#include <array>
#include <string_view>

#include "platform/terminal/help_and_version.h"
#include "uucode/screen_texts.h"

namespace uucode {

// The count must follow the list: an extra line fails to compile, but a missing one leaves an
// empty last entry. A forgotten comma does the same, because adjacent literals join into one.
inline constexpr std::array<std::string_view, 16> kVcodeNotes = {
    "Files: E writes NAME.UUE beside the input; D writes the file that the",
    "begin line names beside the text, under the last part of that name,",
    "with the begin line's permissions when it is new.",
    "Streams: \"-\" names standard input or output: V-CODE E FILE -,",
    "V-CODE E - NAME [-] (standard input under the begin-line name NAME),",
    "V-CODE D TEXT -, V-CODE D - [-]; with data on standard output, the screen",
    "goes to standard error.",
    "Base64: D also reads begin-base64 texts (uuencode -m); E FILE --base64",
    "writes one.",
    "The input name may use \\ or / and a drive letter; each part is found",
    "regardless of case when no entry has exactly that name.",
    "Environment: LANG, LC_ALL, LC_CTYPE (UTF-8 or ASCII console text).",
    "Exit status: 0, also after the tool's own messages; 2 an unknown option;",
    "the DOS error number (5, 19, 31, 32, 39) after an input/output failure,",
    "which is named in one line on standard error.",
    "Manual: man v-code",
};

inline constexpr std::array<std::string_view, 2> kVcodeExamples = {
    "v-code E PLING.WAV     # writes PLING.UUE",
    "v-code D PLING.UUE     # restores the file in it",
};

// The words that begin with "-" (platform/dos/command_line.h).
//   word, what its value is
inline constexpr std::array<platform::OptionWord, 1> kVcodeOptions = {{
    {"--base64"},
}};

// The option table, the notes and kBase64Word in vcode_request.cpp each spell "--base64", so a
// renamed option must change in all three.
inline constexpr platform::ToolHelp kVcodeHelp{"v-code", kUsageLines, kVcodeNotes, kVcodeExamples, kVcodeOptions};

}  // namespace uucode

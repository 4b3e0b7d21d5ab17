#pragma once
// V-CFG's entry: banner, command line, the steps of the export and the
// import, their messages and exit codes.

#include <array>
#include <span>
#include <string_view>

#include "platform/dos/command_line.h"

namespace cfgtool {

// The usage text, shown between two empty lines; it always names the
// default files.
inline constexpr std::array<std::string_view, 10> kUsageLines = {
    "Syntax:   V-CFG command [.cfg [.txt]]",
    "",
    "          V-CFG E [cfg [txt]] - Export config to textfile",
    "          V-CFG I [cfg [txt]] - Import text to configfile",
    "",
    "Default   cfg-file: VANTOREL.CFG",
    "          txt-file: CONFIG.TXT",
    "",
    "Examples: V-CFG E VANTOREL.CFG EXPORT.TXT",
    "          V-CFG I VANTOREL.CFG IMPORT.TXT",
};

// Runs one command for the command line (its words, and --check or --diff
// among its options); returns the exit
// code (0 done, 1 usage, "Error opening: " or a fatal stop). Unchecked
// input/output failures end the program from inside (their error number).
int RunVcfg(const platform::CommandLine& line);

}  // namespace cfgtool

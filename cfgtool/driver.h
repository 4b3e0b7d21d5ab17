#pragma once
// V-CFG's entry: banner, command line, the steps of the export and the
// import, their messages and exit codes.

#include <span>

#include "platform/dos/command_line.h"

namespace cfgtool {

// Runs one command for the words after the program name; returns the exit
// code (0 done, 1 usage, "Error opening: " or a fatal stop). Unchecked
// input/output failures end the program from inside (their error number).
int RunVcfg(std::span<const platform::CommandWord> words);

}  // namespace cfgtool

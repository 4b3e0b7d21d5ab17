#pragma once
// DIRTALLY (dt): lists a directory tree with the bytes and files in each
// directory and the totals.

#include <span>

#include "platform/dos/command_line.h"

namespace treetools {

// `words` are the command-line words after the program name. Returns the exit code.
int RunDirTally(std::span<const platform::CommandWord> words);

}  // namespace treetools

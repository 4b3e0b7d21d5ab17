#pragma once
// DIRTALLY (dt): lists a directory tree with the bytes and files in each
// directory and the totals.

#include <span>
#include <string>

namespace treetools {

// `words` are the command-line words after the program name. Returns the exit code.
int RunDirTally(std::span<const std::string> words);

}  // namespace treetools

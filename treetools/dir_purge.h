#pragma once
// DIRPURGE (v-dp): removes a directory with everything below it.

#include <istream>
#include <span>
#include <string_view>

#include "platform/dos/command_line.h"

namespace treetools {

// The line shown without arguments.
inline constexpr std::string_view kDirPurgeSyntax = "Dirpurge syntax:   V-DP path-to-kill  [DO_NOT_ASK]";

// `words` are the command-line words after the program name; the
// confirmation is read as a line from `replies`. Returns the exit code.
int RunDirPurge(std::span<const platform::CommandWord> words, std::istream& replies);

}  // namespace treetools

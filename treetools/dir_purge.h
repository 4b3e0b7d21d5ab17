#pragma once
// DIRPURGE (v-dp): removes a directory with everything below it.

#include <istream>
#include <span>
#include <string_view>

#include "platform/dos/command_line.h"

namespace treetools {

// The line shown without arguments.
inline constexpr std::string_view kDirPurgeSyntax = "Dirpurge syntax:   V-DP path-to-kill  [DO_NOT_ASK]";

// `words` are the command-line words after the program name, without the
// options; the confirmation is read as a line from `replies`. A dry run
// walks as the removal would and changes nothing. Returns the exit code.
int RunDirPurge(std::span<const platform::CommandWord> words, std::istream& replies, bool dry_run = false);

}  // namespace treetools

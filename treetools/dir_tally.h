#pragma once
// DIRTALLY (dt): lists a directory tree with the bytes and files in each
// directory and the totals.

#include <span>
#include <string_view>

#include "platform/dos/command_line.h"

namespace treetools {

// The banner's second line, shown with or without an argument.
inline constexpr std::string_view kDirTallySyntax = "Syntax: DT path   ( .  \\ , C:\\DOS , C:\\TOOLS\\UTILITY )";

// `words` are the command-line words after the program name, without the
// options; `export_name`, when given, is where the scan is also written
// ("-": standard output). Returns the exit code.
int RunDirTally(std::span<const platform::CommandWord> words, const platform::CommandWord* export_name = nullptr);

}  // namespace treetools

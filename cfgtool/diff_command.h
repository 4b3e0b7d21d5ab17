#pragma once

#include "shared/command_words.h"

namespace cfgtool {

// v-cfg --diff CFG TEXT: the settings that `v-cfg I CFG TEXT` would change,
// one line each in the order of the export: the keyword line as the export
// writes it now, " -> ", and its values after the import. Writes nothing.
// Returns the exit code: 0 nothing would change, 1 something would, 2 the
// import would not run (CFG not taken, TEXT not opened or read, a line
// refused).
int RunDiff(const shared::FileArgument& config_name, const shared::FileArgument& text_name);

// One listed line: `before` and `after` are the keyword's export lines
// (code page 437, without line end), which differ.
// "Sound                False" and "Sound                True" give
// "Sound                False -> True".
std::string DiffLine(std::string_view before, std::string_view after);

}  // namespace cfgtool

#pragma once

#include <optional>

#include "shared/command_words.h"

namespace cfgtool {

// v-cfg --check CFG [TEXT]: whether the export would take CFG and the
// import TEXT, with every message that they would show, and one summary
// line. Writes nothing. Returns the exit code: 0 when both would be taken,
// 1 otherwise.
int RunCheck(const shared::FileArgument& config_name, const std::optional<shared::FileArgument>& text_name);

}  // namespace cfgtool

#pragma once
// The command words of V-CFG that look and never write: --check and --diff.

#include <optional>
#include <span>

#include "platform/dos/command_line.h"

namespace cfgtool {

// The exit code of the inspection that the first word names; nullopt when
// it names none (the words are then the export's or the import's). A wrong
// number of names shows the usage text.
std::optional<int> RunInspection(std::span<const platform::CommandWord> words);

}  // namespace cfgtool

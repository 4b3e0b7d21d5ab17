#pragma once
// The command words of V-CFG that look and never write: --check and --diff.

#include <optional>
#include <span>

#include "platform/dos/command_line.h"

namespace cfgtool {

// Whether the command line names a review (its words are then the
// review's names, not the export's or the import's).
bool NamesReview(const platform::CommandLine& line);

// The exit code of the review that the command line names; nullopt
// when it names none. A wrong number of names shows the usage text.
std::optional<int> RunReview(const platform::CommandLine& line);

}  // namespace cfgtool

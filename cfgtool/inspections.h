#pragma once
// The command words of V-CFG that look and never write: --check and --diff.

#include <optional>
#include <span>

#include "platform/dos/command_line.h"

namespace cfgtool {

// Whether the command line names an inspection (its words are then the
// inspection's names, not the export's or the import's).
bool NamesInspection(const platform::CommandLine& line);

// The exit code of the inspection that the command line names; nullopt
// when it names none. A wrong number of names shows the usage text.
std::optional<int> RunInspection(const platform::CommandLine& line);

}  // namespace cfgtool

/*
 * Picks the inspection that the first command word names and runs it on the file names that
 * follow. The table gives each word its allowed number of names and its own exit code for a wrong
 * number. An empty result means that no inspection was named, as opposed to one that ran and
 * returned an exit code.
 */
#include "cfgtool/inspections.h"

#include <string_view>

#include "cfgtool/check_command.h"
#include "cfgtool/diff_command.h"
#include "cfgtool/driver.h"
#include "platform/terminal/console.h"

namespace cfgtool {

namespace {

enum class Inspection { Check, Diff };

struct InspectionWord {
  std::string_view word;
  Inspection inspection;
  // Both bounds leave out the command word itself.
  std::size_t fewest_names, most_names;
  int usage_exit;  // the exit code of a wrong number of names
};

// word        inspection           names  usage exit
constexpr InspectionWord kInspectionWords[] = {
    {"--check", Inspection::Check,  1, 2,  1},
    {"--diff",  Inspection::Diff,   2, 2,  2},
};

int Usage(int exit_code) {
  platform::ConsoleWriteLine("");
  for (std::string_view line : kUsageLines) platform::ConsoleWriteLine(line);
  platform::ConsoleWriteLine("");
  return exit_code;
}

}  // namespace

std::optional<int> RunInspection(std::span<const platform::CommandWord> words) {
  if (words.empty()) return std::nullopt;
  for (const InspectionWord& entry : kInspectionWords) {
    if (words.front().bytes != entry.word) continue;
    const std::size_t names = words.size() - 1;
    // This test must come before the indexing below: at least one name makes words[1] valid, and
    // the two that --diff demands make words[2] valid.
    if (names < entry.fewest_names || names > entry.most_names) return Usage(entry.usage_exit);
    const shared::FileArgument config = shared::FileArgumentFrom(words[1]);
    switch (entry.inspection) {
      case Inspection::Check:
        return RunCheck(config, names == 2 ? std::optional(shared::FileArgumentFrom(words[2])) : std::nullopt);
      case Inspection::Diff:
        return RunDiff(config, shared::FileArgumentFrom(words[2]));
    }
  }
  return std::nullopt;
}

}  // namespace cfgtool

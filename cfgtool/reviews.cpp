/*
 * Maps the words --check and --diff to their reviews through one table that both public functions
 * walk, so they agree on what counts as a review. RunReview checks the number of names against the
 * table row, then passes back the exit code of the review it ran.
 */
#include "cfgtool/reviews.h"

#include <string_view>

#include "cfgtool/check_command.h"
#include "cfgtool/diff_command.h"
#include "cfgtool/driver.h"
#include "platform/terminal/console.h"

namespace cfgtool {

namespace {

enum class Review { Check, Diff };

struct ReviewWord {
  std::string_view word;
  Review review;
  std::size_t fewest_names, most_names;
  int usage_exit;  // the exit code of a wrong number of names
};

// word        review           names  usage exit
constexpr ReviewWord kReviewWords[] = {
    {"--check", Review::Check,  1, 2,  1},
    {"--diff",  Review::Diff,   2, 2,  2},
};

int Usage(int exit_code) {
  platform::ConsoleWriteLine("");
  for (std::string_view line : kUsageLines) platform::ConsoleWriteLine(line);
  platform::ConsoleWriteLine("");
  return exit_code;
}

}  // namespace

bool NamesReview(const platform::CommandLine& line) {
  for (const ReviewWord& entry : kReviewWords) {
    if (line.Has(entry.word)) return true;
  }
  return false;
}

std::optional<int> RunReview(const platform::CommandLine& line) {
  const std::span<const platform::CommandWord> words = line.words;
  // The first matching row decides, so a line with both words runs --check.
  for (const ReviewWord& entry : kReviewWords) {
    if (!line.Has(entry.word)) continue;
    const std::size_t names = words.size();
    // These limits also protect the indexing below: words[0] needs one name, and --diff's words[1]
    // needs its row's exact 2. One name after --check becomes nullopt.
    if (names < entry.fewest_names || names > entry.most_names) return Usage(entry.usage_exit);
    const shared::FileArgument config = shared::FileArgumentFrom(words[0]);
    switch (entry.review) {
      case Review::Check:
        return RunCheck(config, names == 2 ? std::optional(shared::FileArgumentFrom(words[1])) : std::nullopt);
      case Review::Diff:
        return RunDiff(config, shared::FileArgumentFrom(words[1]));
    }
  }
  return std::nullopt;
}

}  // namespace cfgtool

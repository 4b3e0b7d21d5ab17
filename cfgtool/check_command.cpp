#include "cfgtool/check_command.h"

#include <string>

#include "cfgtool/review_steps.h"
#include "platform/terminal/console.h"

namespace cfgtool {

int RunCheck(const shared::FileArgument& config_name, const std::optional<shared::FileArgument>& text_name) {
  InspectedConfig config = InspectConfig(config_name);
  bool taken = config.verdict == ConfigVerdict::Taken;
  std::string text_verdict;
  if (text_name) {
    platform::ConsoleWriteNamedLine("Checking  : ", text_name->shown);
    if (std::optional<platform::TextReader> text = OpenTextToInspect(*text_name)) {
      // The lines go into the record that was read (or an empty one): what
      // the import refuses does not depend on it.
      const TextReview review = ApplyTextShowingRefusals(*text, config.record);
      text_verdict = review.read ? RefusedText(review.refused) : "cannot be read";
      taken = taken && review.read && review.refused == 0;
    } else {
      text_verdict = "cannot be opened";
      taken = false;
    }
  }
  platform::ConsoleWriteLine("");
  ShowSummaryPart(config_name.shown, VerdictText(config));
  if (text_name) {
    platform::ConsoleWrite("; ");
    ShowSummaryPart(text_name->shown, text_verdict);
  }
  platform::ConsoleWriteLine("");
  return taken ? 0 : 1;
}

}  // namespace cfgtool

#include "cfgtool/diff_command.h"

#include <cstdint>
#include <string>

#include "cfgtool/export_sections.h"
#include "cfgtool/export_text.h"
#include "cfgtool/review_steps.h"
#include "cfgtool/keyword_table.h"
#include "cfgtool/shown_text.h"
#include "cfgtool/text_charset.h"
#include "platform/terminal/console.h"

namespace cfgtool {

namespace {

constexpr int kExitSame = 0;
constexpr int kExitChanges = 1;
constexpr int kExitTrouble = 2;

// A listed line in the character set that the export would write it in.
void ShowListedLine(std::string_view cp437_line) {
  if (platform::LocaleIsUtf8()) {
    std::string utf8;
    AppendInCharset(utf8, cp437_line, TextCharset::Utf8);
    ShowTextLine(utf8, TextCharset::Utf8);
  } else {
    ShowTextLine(cp437_line, TextCharset::Cp437);
  }
}

}  // namespace

std::string DiffLine(std::string_view before, std::string_view after) {
  std::string line(before);
  line += " -> ";
  line += after.substr(std::min(after.size(), kKeywordColumn));
  return line;
}

int RunDiff(const shared::FileArgument& config_name, const shared::FileArgument& text_name) {
  // Why the import would not run, as the summary line.
  const auto trouble = [](std::string_view name, std::string_view what) {
    platform::ConsoleWriteLine("");
    ShowSummaryPart(name, what);
    platform::ConsoleWriteLine("");
    return kExitTrouble;
  };
  const InspectedConfig config = InspectConfig(config_name);
  if (config.verdict != ConfigVerdict::Taken) return trouble(config_name.shown, VerdictText(config));
  platform::ConsoleWriteNamedLine("Comparing : ", text_name.shown);
  std::optional<platform::TextReader> text = OpenTextToInspect(text_name);
  if (!text) return trouble(text_name.shown, "cannot be opened");
  ConfigRecord after = config.record;
  const TextReview review = ApplyTextShowingRefusals(*text, after);
  if (!review.read) return trouble(text_name.shown, "cannot be read");
  if (review.refused > 0) return trouble(text_name.shown, RefusedText(review.refused));

  std::uint64_t changes = 0;
  for (const ExportSection& section : ExportSections()) {
    for (const int keyword : SectionKeywords(section)) {
      const std::string now = KeywordLine(config.record, keyword);
      const std::string then = KeywordLine(after, keyword);
      if (now == then) continue;
      ++changes;
      ShowListedLine(DiffLine(now, then));
    }
  }
  platform::ConsoleWriteLine("");
  if (changes == 0) {
    ShowSummaryPart(config_name.shown, "nothing would change");
  } else {
    ShowSummaryPart(config_name.shown, std::to_string(changes) + (changes == 1 ? " setting" : " settings") + " would change");
  }
  platform::ConsoleWriteLine("");
  return changes == 0 ? kExitSame : kExitChanges;
}

}  // namespace cfgtool

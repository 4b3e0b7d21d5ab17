// The import behind the driver's seam: reads the text line by line, applies
// each line to the record, and shows the running line counter and the
// lines in error on the progress line.

#include <cstdint>
#include <string>

#include "cfgtool/exchange.h"
#include "cfgtool/import_text.h"
#include "platform/console.h"
#include "shared/format.h"

namespace cfgtool {

namespace {

constexpr std::string_view kBackOverCounter = "\b\b\b\b";

// The counter shows in 4 columns; NumTextW marks a larger number with "?"
// and its last digits, so only those need to reach it.
std::string CounterText(std::uint64_t counter) {
  return shared::NumTextW(static_cast<std::int32_t>(counter % 1000000000), 4);
}

}  // namespace

ImportOutcome ReadImportText(ConfigRecord& record, platform::TextReader& text, std::string_view /*text_name*/) {
  // 64 bits: a file of more than 65535 lines still reports the right line.
  std::uint64_t counter = 0;
  bool error_flag = false;
  for (;;) {
    uint16_t read_error = platform::dos_error::kNone;
    std::optional<std::string> read = text.ReadLine(&read_error);
    if (read_error != platform::dos_error::kNone) {
      text.Close();
      return ImportOutcome::ReadFailed;
    }
    if (!read) break;
    const std::string_view line = std::string_view(*read).substr(0, kMaxLineLength);
    ++counter;
    platform::ConsoleWrite(std::string(kBackOverCounter) + CounterText(counter));
    const LineResult result = ApplyImportLine(line, record);
    switch (result.outcome) {
      case LineOutcome::NotAKeyword:
        platform::ConsoleWriteLine("");
        platform::ConsoleWriteLine("Error in Line " + std::to_string(counter) + ":");
        platform::ConsoleWriteLine(line);
        error_flag = true;
        break;
      case LineOutcome::KeywordNoField:
        platform::ConsoleWriteLine("Keyword error " + shared::NumText(result.keyword));
        break;
      case LineOutcome::Skipped:
      case LineOutcome::Applied:
        break;
    }
  }
  text.Close();
  platform::ConsoleWriteLine(std::string(kBackOverCounter) + "    ");
  return error_flag ? ImportOutcome::LinesInError : ImportOutcome::Store;
}

}  // namespace cfgtool

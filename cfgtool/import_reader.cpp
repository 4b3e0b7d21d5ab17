// Reading a configuration text: the line counter, comments and empty
// lines, and the error report for a line whose first word names no
// keyword. Until the keyword table exists no word is a keyword.

#include <string>

#include "cfgtool/exchange.h"
#include "platform/console.h"
#include "shared/format.h"

namespace cfgtool {

namespace {
constexpr size_t kLineCapacity = 255;
}  // namespace

ImportOutcome ReadImportText(ConfigRecord& record, platform::TextReader& text, std::string_view /*text_name*/) {
  (void)record;
  uint16_t counter = 0;
  bool error_flag = false;
  for (;;) {
    uint16_t read_error = platform::dos_error::kNone;
    std::optional<std::string> read = text.ReadLine(&read_error);
    if (read_error != platform::dos_error::kNone) {
      text.Close();
      return ImportOutcome::ReadFailed;
    }
    if (!read) break;
    std::string line = read->substr(0, kLineCapacity);
    ++counter;
    platform::ConsoleWrite("\b\b\b\b" + shared::NumTextW(counter, 4));
    if (shared::WordAt(line, 1).empty() || line.front() == '%' || line.front() == ';') continue;
    platform::ConsoleWriteLine("");
    platform::ConsoleWriteLine("Error in Line " + shared::NumText(counter) + ":");
    platform::ConsoleWriteLine(line);
    error_flag = true;
  }
  text.Close();
  platform::ConsoleWriteLine("\b\b\b\b    ");
  return error_flag ? ImportOutcome::LinesInError : ImportOutcome::Store;
}

}  // namespace cfgtool

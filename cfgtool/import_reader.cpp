// The import behind the driver's seam: reads the text line by line, applies
// each line to the record, and shows the running line counter and the
// lines in error on the progress line.

#include <cstdint>
#include <string>

#include "cfgtool/exchange.h"
#include "cfgtool/import_text.h"
#include "platform/terminal/console.h"
#include "shared/format.h"

namespace cfgtool {

namespace {

constexpr std::string_view kBackOverCounter = "\b\b\b\b";

// The counter shows in 4 columns; NumTextW marks a larger number with "?"
// and its last digits, so only those need to reach it.
std::string CounterText(std::uint64_t counter) {
  return shared::NumTextW(static_cast<std::int32_t>(counter % 1000000000), 4);
}

// The console text of the import, gathered and written in pieces of a few
// kilobytes: the counter changes on every line, and a write per line would
// cost more than reading the line. The bytes are the same.
class ProgressText {
 public:
  ~ProgressText() { Flush(); }
  void Write(std::string_view text) {
    pending_ += text;
    if (pending_.size() >= 4096) Flush();
  }
  void WriteLine(std::string_view text) {
    Write(text);
    Write("\r\n");
  }
  // A line of the text as read: its bytes are shown as visible characters.
  void WriteOutsideLine(std::string_view line) {
    Flush();
    platform::ConsoleWriteOutside(line);
    WriteLine("");
  }
  void Flush() {
    if (!pending_.empty()) platform::ConsoleWrite(pending_);
    pending_.clear();
  }

 private:
  std::string pending_;
};

}  // namespace

ImportOutcome ReadImportText(ConfigRecord& record, platform::TextReader& text, std::string_view /*text_name*/) {
  // 64 bits: a file of more than 65535 lines still reports the right line.
  std::uint64_t counter = 0;
  bool error_flag = false;
  ProgressText console;
  for (;;) {
    uint16_t read_error = platform::dos_error::kNone;
    std::optional<std::string> read = text.ReadLine(&read_error);
    if (read_error != platform::dos_error::kNone) {
      console.Flush();
      text.Close();
      return ImportOutcome::ReadFailed;
    }
    if (!read) break;
    const std::string_view line = std::string_view(*read).substr(0, kMaxLineLength);
    ++counter;
    console.Write(kBackOverCounter);
    console.Write(CounterText(counter));
    const LineResult result = ApplyImportLine(line, record);
    switch (result.outcome) {
      case LineOutcome::NotAKeyword:
        console.WriteLine("");
        console.WriteLine("Error in Line " + std::to_string(counter) + ":");
        console.WriteOutsideLine(line);
        error_flag = true;
        break;
      case LineOutcome::KeywordNoField:
        console.WriteLine("Keyword error " + shared::NumText(result.keyword));
        break;
      case LineOutcome::Skipped:
      case LineOutcome::Applied:
        break;
    }
  }
  console.Write(kBackOverCounter);
  console.WriteLine("    ");
  console.Flush();
  text.Close();
  return error_flag ? ImportOutcome::LinesInError : ImportOutcome::Store;
}

}  // namespace cfgtool

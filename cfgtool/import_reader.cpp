// The import behind the driver's seam: applies the text line by line
// (import_lines.h) and shows the running line counter and the lines in
// error on the progress line.

#include <cstdint>
#include <string>

#include "cfgtool/exchange.h"
#include "cfgtool/import_lines.h"
#include "cfgtool/shown_text.h"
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
  // A line of the text as read, every byte visible.
  void WriteTextLine(std::string_view line, TextCharset charset) {
    Flush();
    ShowTextLine(line, charset);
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
  bool error_flag = false;
  ProgressText console;
  const bool read = ApplyImportText(text, record, [&](const ImportedLine& imported) {
    console.Write(kBackOverCounter);
    console.Write(CounterText(imported.number));
    if (IsRefused(imported.result.outcome)) {
      console.WriteLine("");
      console.WriteLine("Error in Line " + std::to_string(imported.number) + ":");
      console.WriteTextLine(imported.line, imported.charset);
      error_flag = true;
    } else if (imported.result.outcome == LineOutcome::KeywordNoField) {
      console.WriteLine("Keyword error " + shared::NumText(imported.result.keyword));
    }
  });
  if (!read) {
    console.Flush();
    text.Close();
    return ImportOutcome::ReadFailed;
  }
  console.Write(kBackOverCounter);
  console.WriteLine("    ");
  console.Flush();
  text.Close();
  return error_flag ? ImportOutcome::LinesInError : ImportOutcome::Store;
}

}  // namespace cfgtool

// The import behind the driver's seam: reads the text once to learn its
// character set, then line by line, applies each line to the record, and
// shows the running line counter and the lines in error on the progress
// line.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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
  // A line of the text as read, every byte visible: a UTF-8 text's
  // characters as they are, a code page 437 text's bytes as their glyphs.
  void WriteTextLine(std::string_view line, TextCharset charset) {
    Flush();
    if (charset == TextCharset::Utf8) {
      platform::ConsoleWriteOutside(line);
    } else {
      platform::ConsoleWriteGlyphs(line);
    }
    WriteLine("");
  }
  void Flush() {
    if (!pending_.empty()) platform::ConsoleWrite(pending_);
    pending_.clear();
  }

 private:
  std::string pending_;
};

// The text read twice: whole for its character set (to the end of the file
// or byte 26), then line by line from its start again.
class TextReadTwice {
 public:
  explicit TextReadTwice(platform::TextReader& text) : text_(text) {}

  // Reads the whole text; nullopt when it cannot be read. A line end is fed
  // as LF: a character that it cuts off is no UTF-8.
  std::optional<TextCharset> Charset() {
    TextCharsetDetector detector;
    uint16_t read_error = platform::dos_error::kNone;
    while (std::optional<std::string> line = text_.ReadLine(&read_error)) {
      detector.Feed(*line);
      detector.Feed("\n");
    }
    if (read_error != platform::dos_error::kNone) return std::nullopt;
    if (text_.Rewind() != platform::dos_error::kNone) return std::nullopt;
    return detector.Charset();
  }

  // The next line of the second reading, nullopt at the end of the text.
  std::optional<std::string> NextLine(uint16_t* error) { return text_.ReadLine(error); }

 private:
  platform::TextReader& text_;
};

}  // namespace

ImportOutcome ReadImportText(ConfigRecord& record, platform::TextReader& text, std::string_view /*text_name*/) {
  // 64 bits: a file of more than 65535 lines still reports the right line.
  std::uint64_t counter = 0;
  bool error_flag = false;
  ProgressText console;
  TextReadTwice reading(text);
  const std::optional<TextCharset> charset = reading.Charset();
  if (!charset) {
    text.Close();
    return ImportOutcome::ReadFailed;
  }
  for (;;) {
    uint16_t read_error = platform::dos_error::kNone;
    std::optional<std::string> read = reading.NextLine(&read_error);
    if (read_error != platform::dos_error::kNone) {
      console.Flush();
      text.Close();
      return ImportOutcome::ReadFailed;
    }
    if (!read) break;
    std::string_view line = LineAsRead(*read, *charset);
    if (counter == 0 && *charset == TextCharset::Utf8) line = WithoutByteOrderMark(line);
    ++counter;
    console.Write(kBackOverCounter);
    console.Write(CounterText(counter));
    const LineResult result = ApplyImportLine(line, record, *charset);
    switch (result.outcome) {
      case LineOutcome::NotAKeyword:
      case LineOutcome::NoCodePageByte:
        console.WriteLine("");
        console.WriteLine("Error in Line " + std::to_string(counter) + ":");
        console.WriteTextLine(line, *charset);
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

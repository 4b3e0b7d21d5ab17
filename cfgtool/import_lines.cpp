#include "cfgtool/import_lines.h"

#include <optional>
#include <string>

namespace cfgtool {

namespace {

// Reads the whole text for its character set, then goes back to its first
// line; nullopt when it cannot be read. A line end is fed as LF: a
// character that it cuts off is no UTF-8.
std::optional<TextCharset> CharsetOfWholeText(platform::TextReader& text) {
  TextCharsetDetector detector;
  uint16_t read_error = platform::dos_error::kNone;
  while (std::optional<std::string> line = text.ReadLine(&read_error)) {
    detector.Feed(*line);
    detector.Feed("\n");
  }
  if (read_error != platform::dos_error::kNone) return std::nullopt;
  if (text.Rewind() != platform::dos_error::kNone) return std::nullopt;
  return detector.Charset();
}

}  // namespace

bool ApplyImportText(platform::TextReader& text, ConfigRecord& record,
                     const std::function<void(const ImportedLine&)>& on_line) {
  const std::optional<TextCharset> charset = CharsetOfWholeText(text);
  if (!charset) return false;
  // 64 bits: a file of more than 65535 lines still names the right line.
  std::uint64_t number = 0;
  for (;;) {
    uint16_t read_error = platform::dos_error::kNone;
    const std::optional<std::string> read = text.ReadLine(&read_error);
    if (read_error != platform::dos_error::kNone) return false;
    if (!read) return true;
    std::string_view line = LineAsRead(*read, *charset);
    if (number == 0 && *charset == TextCharset::Utf8) line = WithoutByteOrderMark(line);
    ++number;
    on_line(ImportedLine{number, line, *charset, ApplyImportLine(line, record, *charset)});
  }
}

}  // namespace cfgtool

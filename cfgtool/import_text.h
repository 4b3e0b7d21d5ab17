#pragma once
// The import's reading of a configuration text, with no I/O: a splitter
// that cuts the file's bytes into lines, and the application of one line
// to the record. The caller shows the counter and the messages.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cfgtool/export_text.h"

namespace cfgtool {

// Longest line the import reads; the rest of a longer line is skipped.
inline constexpr std::size_t kMaxLineLength = 255;

// Cuts a text into lines. A line ends at CR LF, at LF alone or at CR alone
// (so text edited on Linux imports); the text ends at its end or at a byte
// 26. A last line without a line end is still a line.
class TextLines {
 public:
  explicit TextLines(std::string_view text);
  // The next line, cut to kMaxLineLength characters; nothing at the end.
  std::optional<std::string_view> Next();

 private:
  std::string_view rest_;
};

enum class LineOutcome {
  Skipped,        // empty, only blanks and tabs, or a comment ("%" or ";" first)
  Applied,        // the values were stored into the keyword's fields
  NotAKeyword,    // the first word is no keyword: an error
  KeywordNoField, // a keyword that names no field: reported, not an error
};

struct LineResult {
  LineOutcome outcome;
  int keyword;  // the keyword number, 0 when none
};

// Applies one line (without its line end) to the record. Every field of the
// keyword is set: a value missing from the line is read as the empty word.
// Nothing outside the keyword's fields is written.
LineResult ApplyImportLine(std::string_view line, RecordBytes record);

}  // namespace cfgtool

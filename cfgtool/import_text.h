#pragma once
// The import's reading of one line of a configuration text, with no I/O:
// the caller reads the lines, shows the counter and the messages.

#include <cstddef>
#include <string_view>

#include "cfgtool/config_record.h"

namespace cfgtool {

// Longest line the import reads; the rest of a longer line is skipped.
// Longer than any line that the export writes (the PRecs and User lines
// exceed 255 characters), so that every exported text imports in full.
inline constexpr std::size_t kMaxLineLength = 4096;

enum class LineOutcome {
  Skipped,         // empty, only blanks and tabs, or a comment ("%" or ";" first)
  Applied,         // the values were stored into the keyword's fields
  NotAKeyword,     // the first word is no keyword: an error
  KeywordNoField,  // a keyword that names no field: reported, not an error
};

struct LineResult {
  LineOutcome outcome;
  int keyword;  // the keyword number, 0 when none
};

// Applies one line (without its line end, at most kMaxLineLength
// characters) to the record. Every field of the keyword is set: a value
// missing from the line is read as the empty word. Nothing outside the
// keyword's fields is written.
LineResult ApplyImportLine(std::string_view line, ConfigRecord& record);

}  // namespace cfgtool

#pragma once
// The import's reading of one line of a configuration text, with no I/O:
// the caller reads the lines, shows the counter and the messages.

#include <cstddef>
#include <string_view>

#include "cfgtool/config_record.h"
#include "cfgtool/text_charset.h"

namespace cfgtool {

// Longest line the import reads, in characters; the rest of a longer line
// is skipped. Longer than any line that the export writes (the PRecs and
// User lines exceed 255 characters), so that every exported text imports
// in full.
inline constexpr std::size_t kMaxLineLength = 4096;

// The longest line the import takes from the text file, in bytes: room for
// kMaxLineLength characters of a UTF-8 text.
inline constexpr std::size_t kMaxLineBytes = 4 * kMaxLineLength;

// The part of a line that the import reads: its first kMaxLineLength
// characters (in a UTF-8 text characters, not bytes).
std::string_view LineAsRead(std::string_view line, TextCharset charset);

enum class LineOutcome {
  Skipped,         // empty, only blanks and tabs, or a comment ("%" or ";" first)
  Applied,         // the values were stored into the keyword's fields
  NotAKeyword,     // the first word is no keyword: an error
  KeywordNoField,  // a keyword that names no field: reported, not an error
  NoCodePageByte,  // a UTF-8 line holds a character without a code page 437 byte: an error
};

struct LineResult {
  LineOutcome outcome;
  int keyword;  // the keyword number, 0 when none
};

// Applies one line (without its line end, at most kMaxLineLength
// characters) of a text in `charset` to the record. Every field of the
// keyword is set: a value missing from the line is read as the empty word.
// Nothing outside the keyword's fields is written, and nothing at all by a
// line that is not applied.
LineResult ApplyImportLine(std::string_view line, ConfigRecord& record, TextCharset charset = TextCharset::Cp437);

}  // namespace cfgtool

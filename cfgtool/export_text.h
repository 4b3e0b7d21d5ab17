#pragma once
// The configuration text file as the export writes it: a header of comment
// lines, then 25 sections of keyword lines, every line ending with CR LF.
// Pure: record bytes in, text out.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "cfgtool/record_layout.h"

namespace cfgtool {

using ConstRecordBytes = std::span<const std::uint8_t, kRecordSize>;
using RecordBytes = std::span<std::uint8_t, kRecordSize>;

struct CalendarDate {
  int year;
  int month;  // 1..12
  int day;
};

// One keyword line without its line end: the 21-character keyword column,
// then the values separated by single blanks (and a trailing blank where
// the line has one).
std::string KeywordLine(ConstRecordBytes record, int keyword);

// The whole text file. The names are those in use (upper-cased, or the
// defaults) and appear in the header.
std::string ExportText(ConstRecordBytes record, std::string_view config_name, std::string_view text_name,
                       CalendarDate today);

}  // namespace cfgtool

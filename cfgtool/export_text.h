#pragma once
// The configuration text file as the export writes it: a header of comment
// lines, then 25 sections of keyword lines, every line ending with CR LF.
// Pure: record bytes in, text out.

#include <string>
#include <string_view>

#include "cfgtool/config_record.h"
#include "cfgtool/text_charset.h"
#include "platform/dos/local_time.h"

namespace cfgtool {

// One keyword line without its line end: the 21-character keyword column,
// then the values separated by single blanks (and a trailing blank where
// the line has one).
std::string KeywordLine(const ConfigRecord& record, int keyword);

// The whole text file. The names are those in use (upper-cased, or the
// defaults) and appear in the header. Each line is written in `charset`;
// the line ends are CR LF in both.
std::string ExportText(const ConfigRecord& record, std::string_view config_name, std::string_view text_name,
                       const platform::LocalDateTime& today, TextCharset charset = TextCharset::Cp437);

}  // namespace cfgtool

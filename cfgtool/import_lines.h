#pragma once
// A configuration text read as the import reads it: the whole text once for
// its character set, then line by line from its start, each line cut as the
// import takes it, a UTF-8 text's byte order mark left out, and applied to
// a record in file order. The import shows what every line did; --check and
// --diff only look. No console text here.

#include <cstdint>
#include <functional>
#include <string_view>

#include "cfgtool/config_record.h"
#include "cfgtool/import_text.h"
#include "cfgtool/text_charset.h"
#include "platform/dos/text_files.h"

namespace cfgtool {

struct ImportedLine {
  std::uint64_t number;   // from 1; comment and empty lines count too
  std::string_view line;  // as the import read it: what "Error in Line" shows
  TextCharset charset;    // the whole text's
  LineResult result;
};

// The lines that stop an import: no keyword first, or a character that
// code page 437 lacks.
constexpr bool IsRefused(LineOutcome outcome) {
  return outcome == LineOutcome::NotAKeyword || outcome == LineOutcome::NoCodePageByte;
}

// Applies every line of `text` to `record` and tells `on_line` about each
// one after it is applied. False when the text could not be read to its
// end (the lines before the failure have been applied). The text stays open.
bool ApplyImportText(platform::TextReader& text, ConfigRecord& record,
                     const std::function<void(const ImportedLine&)>& on_line);

}  // namespace cfgtool

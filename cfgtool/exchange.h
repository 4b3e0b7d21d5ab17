#pragma once
// The two directions of the configuration exchange as the driver calls them.
// The driver has checked the record, opened the text file and written the
// progress line before it calls either; both close the text file.

#include <cstdint>
#include <string_view>

#include "cfgtool/config_record.h"
#include "cfgtool/text_charset.h"
#include "platform/dos/local_time.h"
#include "platform/dos/text_files.h"

namespace cfgtool {

struct ExportNames {
  std::string_view config_name;  // as used: upper-cased, or the default
  std::string_view text_name;
};

// Writes the whole configuration text for `record` in `charset` into the
// created text file and closes it. Returns the DOS error of the first failed
// write or of the close, 0 when everything was written.
uint16_t WriteExportText(const ConfigRecord& record, const ExportNames& names, const platform::LocalDateTime& date,
                         TextCharset charset, platform::TextWriter& text);

enum class ImportOutcome {
  Store,         // every line was right: the record may be written back
  LinesInError,  // a line named no keyword; the errors have been shown
  ReadFailed,    // a line could not be read
};

// Reads every line of the text file into `record`, showing the line counter
// on the progress line and the error lines, then closes the file.
ImportOutcome ReadImportText(ConfigRecord& record, platform::TextReader& text, std::string_view text_name);

}  // namespace cfgtool

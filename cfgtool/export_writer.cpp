// The export behind the driver's seam: the whole text is built in memory
// and written in one go.

#include "cfgtool/exchange.h"
#include "cfgtool/export_text.h"

namespace cfgtool {

uint16_t WriteExportText(const ConfigRecord& record, const ExportNames& names, const platform::LocalDateTime& date,
                         TextCharset charset, platform::TextWriter& text) {
  text.Write(ExportText(record, names.config_name, names.text_name, date, charset));
  return text.Close();
}

}  // namespace cfgtool

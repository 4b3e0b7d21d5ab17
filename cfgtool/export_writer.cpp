// The configuration text: the header comment lines. The sections follow
// once the keyword table and the record layout exist.

#include <array>
#include <string>

#include "cfgtool/exchange.h"
#include "shared/format.h"

namespace cfgtool {

namespace {

constexpr std::array<std::string_view, 12> kMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

void WriteHeader(const ConfigRecord& record, const ExportNames& names, const platform::DosDateTime& date,
                 platform::TextWriter& text) {
  const std::string month(kMonthNames[(date.month + 11) % 12]);
  const std::string lines[] = {
      "%",
      "% --- VCFG \xFE Vantorel easy configuration \xFE Another Vantorel utility ---",
      "%",
      "% Configuration Exported from " + std::string(names.config_name) + " Version " +
          record.CountedStringAt(kVersionTextOffset),
      "% Exported " + shared::NumText(date.day) + "-" + month + "-" + shared::NumText(date.year),
      "%",
      "% NO RANGECHECK ON IMPORT - PLEASE BE CAREFUL!!!",
      "%",
      "% Empty lines, and lines starting with % is comments",
      "%",
      "",
      "%",
      "% To Import from this file: V-CFG15 I " + std::string(names.config_name) + " " + std::string(names.text_name),
      "%",
      "% When Importing, VCFG read the config-file and substitutes with options",
      "% from this file. So you only have to set the options you wish to configure",
      "% easily. The best solution is to first Export, Then change what is needed",
      "% in this file and finally Import back to the config-file.",
      "%",
      "",
  };
  for (const auto& line : lines) text.WriteLine(line);
}

}  // namespace

uint16_t WriteExportText(const ConfigRecord& record, const ExportNames& names, const platform::DosDateTime& date,
                         platform::TextWriter& text) {
  WriteHeader(record, names, date, text);
  return text.Close();
}

}  // namespace cfgtool

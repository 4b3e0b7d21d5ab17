/*
 * Turns a configuration record into the complete text file, held in one string that is returned to
 * the caller. A comment header comes first, then each section from ExportSections with its title,
 * a ruler and one line per keyword. KeywordLine takes the values from the record as the keyword's
 * layout places them. Header and section lines alike pass through AppendLine, which converts them
 * to the chosen character set and ends them.
 */
#include "cfgtool/export_text.h"

#include <array>

#include "cfgtool/export_sections.h"
#include "cfgtool/keyword_table.h"
#include "cfgtool/record_layout.h"
#include "shared/format.h"

namespace cfgtool {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr char kSmallSquare = static_cast<char>(254);
constexpr std::string_view kRuler = "%------------------| |-->";

constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

void AppendLine(std::string& text, std::string_view line, TextCharset charset) {
  AppendInCharset(text, line, charset);
  text += kLineEnd;
}

void AppendHeader(std::string& text, const ConfigRecord& record, std::string_view config_name,
                  std::string_view text_name, const platform::LocalDateTime& today, TextCharset charset) {
  std::string title = "% --- VCFG ";
  title.append(1, kSmallSquare).append(" Vantorel easy configuration ");
  title.append(1, kSmallSquare).append(" Another Vantorel utility ---");

  std::string exported_from = "% Configuration Exported from ";
  exported_from.append(config_name).append(" Version ").append(record.CountedStringAt(kVersionTextOffset));

  std::string exported_on = "% Exported ";
  exported_on.append(shared::NumText(today.day)).append("-");
  // Months count from 1: 1 gives (1 + 11) % 12 = 0, "Jan", and 12 gives 23 % 12 = 11, "Dec". The
  // remainder keeps a month of 0 or 13 inside the table.
  exported_on.append(kMonths[static_cast<std::size_t>((today.month + 11) % 12)]).append("-");
  exported_on.append(shared::NumText(today.year));

  std::string import_hint = "% To Import from this file: V-CFG15 I ";
  import_hint.append(config_name).append(" ").append(text_name);

  // The array holds views, so the composed strings must stay named locals that outlive the loop
  // below.
  const std::string_view lines[] = {
      "%",
      title,
      "%",
      exported_from,
      exported_on,
      "%",
      "% NO RANGECHECK ON IMPORT - PLEASE BE CAREFUL!!!",
      "%",
      "% Empty lines, and lines starting with % is comments",
      "%",
      "",
      "%",
      import_hint,
      "%",
      "% When Importing, VCFG read the config-file and substitutes with options",
      "% from this file. So you only have to set the options you wish to configure",
      "% easily. The best solution is to first Export, Then change what is needed",
      "% in this file and finally Import back to the config-file.",
      "%",
      "",
  };
  for (std::string_view line : lines) AppendLine(text, line, charset);
}

}  // namespace

std::string KeywordLine(const ConfigRecord& record, int keyword) {
  std::string line = PaddedKeyword(keyword);
  const KeywordLayout& layout = LayoutOfKeyword(keyword);
  bool first = true;
  // Slots come in line order with absolute record offsets, so each value is cut straight from the
  // record. A keyword without fields has no slots and yields just its padded name.
  for (const ValueSlot& slot : layout.values) {
    if (!first) line += ' ';
    first = false;
    line += WriteValue(slot.field, ConstFieldBytes(record.bytes).subspan(slot.offset, slot.field.width));
  }
  if (layout.line_end == LineEnd::TrailingBlank) line += ' ';
  return line;
}

std::string ExportText(const ConfigRecord& record, std::string_view config_name, std::string_view text_name,
                       const platform::LocalDateTime& today, TextCharset charset) {
  std::string text;
  // A starting capacity that saves regrowth, not a limit.
  text.reserve(48 * 1024);
  AppendHeader(text, record, config_name, text_name, today, charset);
  for (const ExportSection& section : ExportSections()) {
    // The import skips empty lines and lines starting with "%", so these three separate the
    // sections without affecting what is read back.
    AppendLine(text, "", charset);
    AppendLine(text, section.title, charset);
    AppendLine(text, kRuler, charset);
    for (int keyword : SectionKeywords(section)) AppendLine(text, KeywordLine(record, keyword), charset);
  }
  return text;
}

}  // namespace cfgtool

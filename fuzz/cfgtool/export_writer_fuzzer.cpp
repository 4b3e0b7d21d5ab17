// The export of any record reads back: bytes from the input laid over the
// sample record (at an offset the first two bytes choose) are exported, and
// every line of the text is taken by the import into a record whose
// settings are all zero (the header, which the text only names, is the
// same). Some records cannot come back whole, as the text format has no
// way to say so: an empty text before another value on its line is written
// as nothing (the import then takes the next value for it), a word text
// holding a blank is read up to the blank, a flag of 2 reads back as 1.
// So the first round trip may normalise the record; its text must then be a
// fixed point: exported, imported and exported again, it is the same text.
// The unchanged sample comes back exactly. Through a UTF-8 text every byte
// value of a text comes back; through a code page 437 text a value holding
// CR, LF or byte 26 breaks its line, so that path is checked only when the
// text's lines are whole.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "cfgtool/config_record.h"
#include "cfgtool/export_text.h"
#include "cfgtool/import_text.h"
#include "cfgtool/text_charset.h"
#include "tools/sample_config/sample_record.h"

namespace {

using cfgtool::TextCharset;

constexpr platform::LocalDateTime kDate{1995, 1, 1, 0, 0, 0, 0, 0};

void Check(bool condition) {
  if (!condition) std::abort();
}

std::string Export(const cfgtool::ConfigRecord& record, TextCharset charset) {
  return cfgtool::ExportText(record, "VANTOREL.CFG", "CONFIG.TXT", kDate, charset);
}

// Every CR LF line of the text into `record`; each must be taken.
void ImportAll(std::string_view text, cfgtool::ConfigRecord& record, TextCharset charset) {
  while (!text.empty()) {
    const size_t end = text.find("\r\n");
    Check(end != std::string_view::npos);
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 2);
    const auto result = cfgtool::ApplyImportLine(cfgtool::LineAsRead(line, charset), record, charset);
    Check(result.outcome != cfgtool::LineOutcome::NotAKeyword);
    Check(result.outcome != cfgtool::LineOutcome::NoCodePageByte);
  }
}

size_t LineCount(std::string_view text) {
  size_t lines = 0;
  for (size_t at = text.find("\r\n"); at != std::string_view::npos; at = text.find("\r\n", at + 2)) ++lines;
  return lines;
}

// True when CR, LF and byte 26 stand only in the line ends: the code page
// 437 text has as many lines as the UTF-8 text, where those bytes are
// glyphs, and no CR, LF or byte 26 besides.
bool LinesAreWhole(std::string_view cp437_text, std::string_view utf8_text) {
  const size_t lines = LineCount(cp437_text);
  const auto count = [&](char c) { return static_cast<size_t>(std::count(cp437_text.begin(), cp437_text.end(), c)); };
  return lines == LineCount(utf8_text) && count('\r') == lines && count('\n') == lines && count('\x1a') == 0;
}

// The text of `record` read into a record with its header and no settings,
// exported again.
std::string RoundTrip(const cfgtool::ConfigRecord& record, std::string_view text, TextCharset charset) {
  cfgtool::ConfigRecord imported{};
  std::copy_n(record.bytes.begin(), cfgtool::kSettingsOffset, imported.bytes.begin());
  ImportAll(text, imported, charset);
  return Export(imported, charset);
}

void CheckRoundTrip(const cfgtool::ConfigRecord& record, TextCharset charset, bool unchanged_sample) {
  const std::string text = Export(record, charset);
  if (charset == TextCharset::Cp437 && !LinesAreWhole(text, Export(record, TextCharset::Utf8))) return;
  const std::string once = RoundTrip(record, text, charset);
  if (unchanged_sample) Check(once == text);
  Check(RoundTrip(record, once, charset) == once);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  static const cfgtool::ConfigRecord sample = sample_config::SampleRecord(1);
  cfgtool::ConfigRecord record = sample;
  const size_t offset = (data[0] | size_t{data[1]} << 8) % cfgtool::kConfigRecordSize;
  const size_t count = std::min(size - 2, cfgtool::kConfigRecordSize - offset);
  std::copy_n(data + 2, count, record.bytes.begin() + static_cast<std::ptrdiff_t>(offset));
  const bool unchanged = std::equal(record.bytes.begin(), record.bytes.end(), sample.bytes.begin());
  CheckRoundTrip(record, TextCharset::Utf8, unchanged);
  CheckRoundTrip(record, TextCharset::Cp437, unchanged);
  return 0;
}

// The import over arbitrary text on a valid configuration, in memory (no
// file is written, so thousands of texts run a second): every line, read as
// code page 437 or as UTF-8, may change only the fields of its own keyword
// (and an ASCII line reads the same either way); and the import read line
// by line from the text file gives the record that its lines give one by
// one, refused exactly when a line is in error.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "cfgtool/config_container.h"
#include "cfgtool/exchange.h"
#include "cfgtool/import_text.h"
#include "cfgtool/record_layout.h"
#include "cfgtool/text_charset.h"
#include "platform/dos/dos_files.h"
#include "platform/dos/text_files.h"
#include "tools/sample_config/sample_record.h"

namespace {

const cfgtool::ConfigRecord& Sample() {
  static const cfgtool::ConfigRecord record = sample_config::SampleRecord(1);
  return record;
}

// The lines of a text file as the reader gives them: CR LF, LF and a lone
// CR end a line; byte 26 ends the text; a line is cut to kMaxLineBytes.
std::vector<std::string_view> LinesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  text = text.substr(0, text.find('\x1A'));
  while (!text.empty()) {
    const std::size_t end = text.find_first_of("\r\n");
    lines.push_back(text.substr(0, end).substr(0, cfgtool::kMaxLineBytes));
    if (end == std::string_view::npos) break;
    const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
    text.remove_prefix(end + (crlf ? 2 : 1));
  }
  return lines;
}

// One line alone on the sample record, in `charset`: bytes outside the
// keyword's fields must not move. `scratch` holds the sample before and
// after; returns the values that the line stored in its keyword's fields.
std::string CheckLineStaysInItsFields(std::string_view line, cfgtool::TextCharset charset,
                                      cfgtool::ConfigRecord& scratch) {
  using namespace cfgtool;
  const LineResult result = ApplyImportLine(LineAsRead(line, charset), scratch, charset);
  std::string stored;
  // Put the keyword's own fields back: then nothing may differ.
  if (result.outcome == LineOutcome::Applied) {
    for (const ValueSlot& slot : LayoutOfKeyword(result.keyword).values) {
      stored.append(reinterpret_cast<const char*>(scratch.bytes.data() + slot.offset), slot.field.width);
      std::memcpy(scratch.bytes.data() + slot.offset, Sample().bytes.data() + slot.offset, slot.field.width);
    }
  }
  if (std::memcmp(scratch.bytes.data(), Sample().bytes.data(), kConfigRecordSize) != 0) __builtin_trap();
  return stored;
}

void CheckLinesStayInTheirFields(const std::vector<std::string_view>& lines) {
  using namespace cfgtool;
  ConfigRecord scratch = Sample();
  for (const std::string_view line : lines) {
    const std::string as_cp437 = CheckLineStaysInItsFields(line, TextCharset::Cp437, scratch);
    const std::string as_utf8 = CheckLineStaysInItsFields(line, TextCharset::Utf8, scratch);
    const bool ascii =
        std::all_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii && as_cp437 != as_utf8) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // v-cfg's console text is of no interest here.
  if (!std::freopen("/dev/null", "w", stdout)) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace cfgtool;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string_view> lines = LinesOf(text);
  CheckLinesStayInTheirFields(lines);

  // The lines one by one, in the character set of the whole text.
  TextCharsetDetector detector;
  for (const std::string_view line : lines) {
    detector.Feed(line);
    detector.Feed("\n");
  }
  const TextCharset charset = detector.Charset();
  ConfigRecord expected = Sample();
  bool any_error = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string_view line = LineAsRead(lines[i], charset);
    if (i == 0 && charset == TextCharset::Utf8) line = WithoutByteOrderMark(line);
    const LineOutcome outcome = ApplyImportLine(line, expected, charset).outcome;
    any_error |= outcome == LineOutcome::NotAKeyword || outcome == LineOutcome::NoCodePageByte;
  }

  ConfigRecord imported = Sample();
  platform::TextReader reader = platform::TextReader::Over(platform::FileInMemory(text));
  reader.SetLineLimit(kMaxLineBytes);
  const ImportOutcome outcome = ReadImportText(imported, reader, "IMPORT.TXT");
  if (outcome == ImportOutcome::ReadFailed) __builtin_trap();
  if ((outcome == ImportOutcome::LinesInError) != any_error) __builtin_trap();
  if (std::memcmp(imported.bytes.data(), expected.bytes.data(), kConfigRecordSize) != 0) __builtin_trap();
  return 0;
}

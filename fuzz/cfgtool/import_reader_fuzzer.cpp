// The import over arbitrary text on a valid configuration, in memory (no
// file is written, so thousands of texts run a second): every line may
// change only the fields of its own keyword, and the import read line by
// line from the text file gives the record that its lines give one by one,
// refused exactly when a line names no keyword.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "cfgtool/config_container.h"
#include "cfgtool/exchange.h"
#include "cfgtool/import_text.h"
#include "cfgtool/record_layout.h"
#include "platform/dos/dos_files.h"
#include "tools/sample_config/sample_record.h"

namespace {

const cfgtool::ConfigRecord& Sample() {
  static const cfgtool::ConfigRecord record = sample_config::SampleRecord(1);
  return record;
}

// The lines of a text file: CR LF, LF and a lone CR end a line; byte 26
// ends the text.
template <typename OnLine>
void ForEachLine(std::string_view text, OnLine&& on_line) {
  text = text.substr(0, text.find('\x1A'));
  while (!text.empty()) {
    const std::size_t end = text.find_first_of("\r\n");
    on_line(text.substr(0, end).substr(0, cfgtool::kMaxLineLength));
    if (end == std::string_view::npos) break;
    const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
    text.remove_prefix(end + (crlf ? 2 : 1));
  }
}

// Each line alone on the sample record: bytes outside the keyword's fields
// must not move.
void CheckLinesStayInTheirFields(std::string_view text) {
  using namespace cfgtool;
  ForEachLine(text, [](std::string_view line) {
    ConfigRecord record = Sample();
    const LineResult result = ApplyImportLine(line, record);
    // Put the keyword's own fields back: then nothing may differ.
    if (result.outcome == LineOutcome::Applied) {
      for (const ValueSlot& slot : LayoutOfKeyword(result.keyword).values) {
        std::memcpy(record.bytes.data() + slot.offset, Sample().bytes.data() + slot.offset, slot.field.width);
      }
    }
    if (std::memcmp(record.bytes.data(), Sample().bytes.data(), kConfigRecordSize) != 0) __builtin_trap();
  });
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
  CheckLinesStayInTheirFields(text);

  ConfigRecord expected = Sample();
  bool any_error = false;
  ForEachLine(text, [&](std::string_view line) {
    any_error |= ApplyImportLine(line, expected).outcome == LineOutcome::NotAKeyword;
  });

  ConfigRecord imported = Sample();
  platform::TextReader reader = platform::TextReader::Over(platform::FileInMemory(text));
  reader.SetLineLimit(kMaxLineLength);
  const ImportOutcome outcome = ReadImportText(imported, reader, "IMPORT.TXT");
  if (outcome == ImportOutcome::ReadFailed) __builtin_trap();
  if ((outcome == ImportOutcome::LinesInError) != any_error) __builtin_trap();
  if (std::memcmp(imported.bytes.data(), expected.bytes.data(), kConfigRecordSize) != 0) __builtin_trap();
  return 0;
}

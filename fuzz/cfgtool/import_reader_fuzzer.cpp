// The import over arbitrary text on a valid configuration: every line, read
// as code page 437 or as UTF-8, may change only the fields of its own
// keyword (and an ASCII line reads the same either way), and a text the
// import rejects leaves the configuration file byte for byte as it was.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "cfgtool/config_container.h"
#include "cfgtool/driver.h"
#include "cfgtool/import_text.h"
#include "cfgtool/record_layout.h"
#include "cfgtool/text_charset.h"
#include "tools/sample_config/sample_record.h"

namespace {

const cfgtool::ConfigRecord& Sample() {
  static const cfgtool::ConfigRecord record = sample_config::SampleRecord(1);
  return record;
}

const std::string& ScratchDir() {
  static const std::string dir = [] {
    // In memory when possible: the import rewrites the file through a
    // flushed temporary file, which is slow on a disk.
    char pattern[] = "/dev/shm/VCFGFUZZ-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    if (made) return std::string(made);
    char fallback[] = "/tmp/VCFGFUZZ-XXXXXX";
    return std::string(::mkdtemp(fallback));
  }();
  return dir;
}

void Put(const std::string& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// One line alone on the sample record, in `charset`: bytes outside the
// keyword's fields must not move. Returns the record as the line left it.
cfgtool::ConfigRecord CheckLineStaysInItsFields(std::string_view line, cfgtool::TextCharset charset) {
  using namespace cfgtool;
  ConfigRecord record = Sample();
  const LineResult result = ApplyImportLine(LineAsRead(line, charset), record, charset);
  ConfigRecord restored = record;
  // Put the keyword's own fields back: then nothing may differ.
  if (result.outcome == LineOutcome::Applied) {
    for (const ValueSlot& slot : LayoutOfKeyword(result.keyword).values) {
      std::memcpy(restored.bytes.data() + slot.offset, Sample().bytes.data() + slot.offset, slot.field.width);
    }
  }
  if (std::memcmp(restored.bytes.data(), Sample().bytes.data(), kConfigRecordSize) != 0) __builtin_trap();
  return record;
}

void CheckLinesStayInTheirFields(std::string_view text) {
  using namespace cfgtool;
  text = text.substr(0, text.find('\x1A'));
  while (!text.empty()) {
    const std::size_t end = text.find_first_of("\r\n");
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    const ConfigRecord as_cp437 = CheckLineStaysInItsFields(line, TextCharset::Cp437);
    const ConfigRecord as_utf8 = CheckLineStaysInItsFields(line, TextCharset::Utf8);
    const bool ascii =
        std::all_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii && as_cp437.bytes != as_utf8.bytes) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // v-cfg's console text is of no interest here.
  if (!std::freopen("/dev/null", "w", stdout)) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckLinesStayInTheirFields(text);

  const std::string config = ScratchDir() + "/VANTOREL.CFG";
  const std::string import = ScratchDir() + "/IMPORT.TXT";
  const std::string before(reinterpret_cast<const char*>(Sample().bytes.data()), Sample().bytes.size());
  Put(config, before);
  Put(import, text);
  const std::vector<platform::CommandWord> words = {{"I"}, {config}, {import}};
  const int code = cfgtool::RunVcfg(words);
  const std::string after = Slurp(config);
  if (code != 0 && after != before) __builtin_trap();
  if (after.size() != cfgtool::kConfigRecordSize) __builtin_trap();
  if (code == 0) {
    cfgtool::ConfigRecord stored;
    std::copy(after.begin(), after.end(), stored.bytes.begin());
    if (cfgtool::VerifyConfig(stored).fatal) __builtin_trap();
  }
  return 0;
}

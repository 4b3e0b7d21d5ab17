// The exchange's own work on the sample configuration: building the whole
// text of an export, and applying every line of that text on import, in
// code page 437 and in UTF-8 (with the import's look at the whole text).
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "cfgtool/export_text.h"
#include "cfgtool/import_text.h"
#include "cfgtool/text_charset.h"
#include "tools/sample_config/sample_record.h"

namespace {

// Both benchmarks export with this one date, so the text does not change with the day of the run.
constexpr platform::LocalDateTime kDate{1995, 3, 7, 2, 0, 0, 0, 0};

void BM_ExportText(benchmark::State& state, cfgtool::TextCharset charset) {
  const cfgtool::ConfigRecord record = sample_config::SampleRecord(1);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string text = cfgtool::ExportText(record, "VANTOREL.CFG", "CONFIG.TXT", kDate, charset);
    // The size is known only from the result, so it is summed here for the rate.
    bytes += text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK_CAPTURE(BM_ExportText, cp437, cfgtool::TextCharset::Cp437)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ExportText, utf8, cfgtool::TextCharset::Utf8)->Unit(benchmark::kMicrosecond);

void BM_ImportLines(benchmark::State& state, cfgtool::TextCharset charset) {
  const cfgtool::ConfigRecord original = sample_config::SampleRecord(1);
  const std::string text = cfgtool::ExportText(original, "VANTOREL.CFG", "CONFIG.TXT", kDate, charset);
  std::vector<std::string_view> lines;
  // Cuts the text at each \r\n: "AB\r\nCD\r\n" gives start 0, then 4, then 8, which ends the loop.
  // The text must end in \r\n, because a failed find returns npos, and npos + 2 wraps round to 1.
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find("\r\n", start);
    // These views point into text, which must stay alive and unchanged while lines is used.
    lines.push_back(std::string_view(text).substr(start, end - start));
    start = end + 2;
  }
  cfgtool::ConfigRecord record = original;
  for (auto _ : state) {
    // Detection takes a full pass of its own, since the charset found goes into every
    // ApplyImportLine call.
    cfgtool::TextCharsetDetector detector;
    for (std::string_view line : lines) {
      detector.Feed(line);
      // The cut removed the line ends; this keeps the last byte of one line apart from the first
      // of the next.
      detector.Feed("\n");
    }
    const cfgtool::TextCharset found = detector.Charset();
    for (std::string_view line : lines) {
      benchmark::DoNotOptimize(cfgtool::ApplyImportLine(cfgtool::LineAsRead(line, found), record, found));
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK_CAPTURE(BM_ImportLines, cp437, cfgtool::TextCharset::Cp437)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ImportLines, utf8, cfgtool::TextCharset::Utf8)->Unit(benchmark::kMicrosecond);

}  // namespace

// The formatting routines the export and import call once per value.
#include <benchmark/benchmark.h>

#include <string>

#include "shared/format.h"

namespace {

// Times three text routines on made-up input: a number formatted with grouping, a word picked from
// far along a line, and a string of 255 non-ASCII bytes.
void BM_NumTextGrouped(benchmark::State& state) {
  int32_t n = 0;
  for (auto _ : state) benchmark::DoNotOptimize(shared::NumTextGrouped(n += 7919, 15));
}
BENCHMARK(BM_NumTextGrouped);

void BM_WordAtOfALongLine(benchmark::State& state) {
  std::string line = "User__1";
  // Makes 21 words with User__1 in front, so word 20 lies at or next to the end of the line.
  for (int i = 0; i < 20; ++i) line += "  value" + std::to_string(i);
  for (auto _ : state) benchmark::DoNotOptimize(shared::WordAt(line, 20));
}
BENCHMARK(BM_WordAtOfALongLine);

void BM_UpCaseStr(benchmark::State& state) {
  const std::string text(255, '\x84');
  for (auto _ : state) benchmark::DoNotOptimize(shared::UpCaseStr(text));
}
BENCHMARK(BM_UpCaseStr);

}  // namespace

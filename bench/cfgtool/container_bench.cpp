// The container's work per run: the checksum over one record, the checks,
// and loading and storing the file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "cfgtool/config_container.h"

namespace {

cfgtool::ConfigRecord PatternRecord() {
  cfgtool::ConfigRecord record;
  for (size_t i = 0; i < record.bytes.size(); ++i) record.bytes[i] = static_cast<uint8_t>(i * 31);
  record.bytes[cfgtool::kEncryptedFlagOffset] = 0;
  cfgtool::SealConfig(record);
  return record;
}

void BM_ConfigChecksum(benchmark::State& state) {
  const cfgtool::ConfigRecord record = PatternRecord();
  for (auto _ : state) benchmark::DoNotOptimize(cfgtool::ConfigChecksum(record));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 16773);
}
BENCHMARK(BM_ConfigChecksum);

void BM_VerifyConfig(benchmark::State& state) {
  const cfgtool::ConfigRecord record = PatternRecord();
  for (auto _ : state) benchmark::DoNotOptimize(cfgtool::VerifyConfig(record));
}
BENCHMARK(BM_VerifyConfig);

std::string ScratchPath() {
  return (std::getenv("TMPDIR") ? std::string(std::getenv("TMPDIR")) : std::string("/tmp")) + "/vantorel-bench-" +
         std::to_string(::getpid()) + ".cfg";
}

void BM_StoreThenLoad(benchmark::State& state) {
  cfgtool::ConfigRecord record = PatternRecord();
  const std::string path = ScratchPath();
  for (auto _ : state) {
    benchmark::DoNotOptimize(cfgtool::StoreConfig(path, record));
    benchmark::DoNotOptimize(cfgtool::LoadConfig(path, record, nullptr));
  }
  ::unlink(path.c_str());
}
BENCHMARK(BM_StoreThenLoad)->Unit(benchmark::kMicrosecond);

void BM_CheckVersionAndLoad(benchmark::State& state) {
  cfgtool::ConfigRecord record = PatternRecord();
  const std::string path = ScratchPath();
  cfgtool::StoreConfig(path, record);
  for (auto _ : state) {
    benchmark::DoNotOptimize(cfgtool::CheckConfigVersion(path));
    benchmark::DoNotOptimize(cfgtool::LoadConfig(path, record, nullptr));
  }
  ::unlink(path.c_str());
}
BENCHMARK(BM_CheckVersionAndLoad)->Unit(benchmark::kMicrosecond);

}  // namespace

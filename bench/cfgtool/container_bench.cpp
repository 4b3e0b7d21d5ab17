// The container's work per run: the checksum over one record, the checks,
// and loading and storing the file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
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

// A configuration file in a fresh directory of its own (the store writes a
// temporary file beside it), removed with the directory at the end.
class ScratchFile {
 public:
  ScratchFile() {
    std::string pattern = (std::getenv("TMPDIR") ? std::string(std::getenv("TMPDIR")) : std::string("/tmp")) +
                          "/vantorel-bench-XXXXXX";
    if (::mkdtemp(pattern.data()) != nullptr) dir_ = pattern;
  }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;
  ~ScratchFile() {
    if (dir_.empty()) return;
    ::unlink(path().c_str());
    ::rmdir(dir_.c_str());
  }
  // Empty when no directory could be made: every store and load then fails.
  std::string path() const { return dir_.empty() ? std::string() : dir_ + "/VANTOREL.CFG"; }

 private:
  std::string dir_;
};

// The configuration's bytes written plainly, for the loads to find.
void PutRecord(const std::string& path, const cfgtool::ConfigRecord& record) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(record.bytes.data()), static_cast<std::streamsize>(record.bytes.size()));
}

void BM_LoadThenStore(benchmark::State& state) {
  cfgtool::ConfigRecord record = PatternRecord();
  const ScratchFile scratch;
  const std::string path = scratch.path();
  PutRecord(path, record);
  for (auto _ : state) {
    cfgtool::ConfigFile file;
    benchmark::DoNotOptimize(cfgtool::LoadConfig(path, record, nullptr, &file));
    benchmark::DoNotOptimize(cfgtool::StoreConfig(std::move(file), record));
  }
}
BENCHMARK(BM_LoadThenStore)->Unit(benchmark::kMicrosecond);

void BM_CheckVersionAndLoad(benchmark::State& state) {
  cfgtool::ConfigRecord record = PatternRecord();
  const ScratchFile scratch;
  const std::string path = scratch.path();
  PutRecord(path, record);
  for (auto _ : state) {
    benchmark::DoNotOptimize(cfgtool::CheckConfigVersion(path));
    benchmark::DoNotOptimize(cfgtool::LoadConfig(path, record, nullptr, nullptr));
  }
}
BENCHMARK(BM_CheckVersionAndLoad)->Unit(benchmark::kMicrosecond);

}  // namespace

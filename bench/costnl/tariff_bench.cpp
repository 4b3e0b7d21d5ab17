// Unpacking and packing speed of the tariff stream, over a text of tariff
// lines (how BUITELND.DAT looks, only larger) and over random bytes (few
// matches, every literal decoded through the tree).

#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "costnl/memory_stream.h"
#include "costnl/tariff_unpacker.h"
#include "tools/tariff_packer/tariff_packer.h"

namespace {

// Two generators with fixed seeds make 1 MiB inputs, the same in every run. Unpack packs its input
// once before timing, then sends it from a new source through one unpacker into a sink that only
// counts. Pack times the packer itself. Both report speed in unpacked bytes, so their figures can
// be set side by side.
std::vector<uint8_t> TariffLines(size_t bytes) {
  std::mt19937 rng(1);
  std::string text;
  while (text.size() < bytes) {
    std::string prefix = "00" + std::to_string(rng() % 1000);
    // Pads the number to a 13-column field: a draw of 31 gives "0031" and nine spaces. With the 20
    // columns of days and hours, 11 of seconds and 4 for "15" and CR LF, every line is 48 bytes.
    prefix.resize(13, ' ');
    text += prefix + (rng() % 2 ? "xxxxx.. 08:00-20:00 " : ".....xx 00:00-24:00 ");
    std::string seconds = std::to_string(rng() % 40 + 3);
    seconds.resize(11, ' ');
    text += seconds + "15\r\n";
  }
  // The loop stops only after a whole line, so the text can run over. For 1 MiB it makes 21846
  // lines, 1048608 bytes, and the cut leaves 16 bytes of the last one.
  text.resize(bytes);
  return {text.begin(), text.end()};
}

std::vector<uint8_t> RandomBytes(size_t bytes) {
  std::mt19937 rng(2);
  std::vector<uint8_t> out(bytes);
  for (auto& b : out) b = static_cast<uint8_t>(rng());
  return out;
}

// Keeps the size and drops the bytes, so that storing the output adds nothing to the unpacking
// time.
class CountingSink : public costnl::ByteSink {
 public:
  uint16_t Write(std::span<const uint8_t> bytes) override {
    total += bytes.size();
    return 0;
  }
  size_t total = 0;
};

void Unpack(benchmark::State& state, const std::vector<uint8_t>& text) {
  const std::vector<uint8_t> packed = tools::PackTariffText(text);
  // Created once and used for every pass, so its construction is not timed; the source and sink
  // are new each time because a pass uses them up.
  auto unpacker = costnl::TariffUnpacker::Create();
  for (auto _ : state) {
    costnl::MemorySource source(packed);
    CountingSink sink;
    benchmark::DoNotOptimize(unpacker->Unpack(source, sink));
    benchmark::DoNotOptimize(sink.total);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  // Packed size over plain size: 0.25 would mean the stream takes a quarter of the text, and a
  // value above 1 that packing made it larger.
  state.counters["packed_ratio"] = static_cast<double>(packed.size()) / static_cast<double>(text.size());
}

void Pack(benchmark::State& state, const std::vector<uint8_t>& text) {
  for (auto _ : state) benchmark::DoNotOptimize(tools::PackTariffText(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_UnpackTariffLines(benchmark::State& state) { Unpack(state, TariffLines(1 << 20)); }
void BM_UnpackRandomBytes(benchmark::State& state) { Unpack(state, RandomBytes(1 << 20)); }
void BM_PackTariffLines(benchmark::State& state) { Pack(state, TariffLines(1 << 20)); }
void BM_PackRandomBytes(benchmark::State& state) { Pack(state, RandomBytes(1 << 20)); }

BENCHMARK(BM_UnpackTariffLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnpackRandomBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PackTariffLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PackRandomBytes)->Unit(benchmark::kMillisecond);

}  // namespace

// Cost of showing the video buffer on a terminal and of decoding key input.
//   FullRedraw        every cell of an 80x25 screen in changing colours
//   OneCellChanged    the common case: a clock or counter ticks
//   UnchangedScreen   a key test with nothing new to show
//   CapturePicture    reading the video buffer out of the memory image
//   DecodeKeys        a typing burst of letters and cursor-key sequences
#include <benchmark/benchmark.h>

#include <string>

#include "platform/bios/bios_component.h"
#include "platform/dos/dos_component.h"
#include "platform/machine/machine.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/terminal_component.h"
#include "platform/terminal/terminal_renderer.h"

// The benchmark's machine: the video BIOS that lays out the screen it renders.
constexpr platform::MachineServices platform::kMachineServices = {
    &kDosServices, &kTerminalServices, &kBiosServices};

namespace {

platform::ScreenPicture Busy(uint16_t columns, uint16_t rows) {
  platform::ScreenPicture p;
  p.columns = columns;
  p.rows = rows;
  p.cells.resize(static_cast<size_t>(columns) * rows);
  for (size_t i = 0; i < p.cells.size(); ++i) {
    p.cells[i] = static_cast<uint16_t>(((i / 7) & 0xFF) << 8 | (i & 0xFF));  // a colour change every 7 cells
  }
  return p;
}

void FullRedraw(benchmark::State& state) {
  const auto p = Busy(80, 25);
  size_t bytes = 0;
  for (auto _ : state) {
    platform::TerminalRenderer r;
    const std::string out = r.Update(p, 80, 25);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes_out"] = static_cast<double>(bytes);
}
BENCHMARK(FullRedraw);

void OneCellChanged(benchmark::State& state) {
  auto p = Busy(80, 25);
  platform::TerminalRenderer r;
  r.Update(p, 80, 25);
  size_t bytes = 0;
  uint16_t tick = 0;
  for (auto _ : state) {
    p.cells[12 * 80 + 40] = static_cast<uint16_t>(0x1E00 | ('0' + (++tick % 10)));
    const std::string out = r.Update(p, 80, 25);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes_out"] = static_cast<double>(bytes);
}
BENCHMARK(OneCellChanged);

void UnchangedScreen(benchmark::State& state) {
  const auto p = Busy(200, 100);
  platform::TerminalRenderer r;
  r.Update(p, 200, 100);
  for (auto _ : state) benchmark::DoNotOptimize(r.Update(p, 200, 100));
}
BENCHMARK(UnchangedScreen);

void CapturePicture(benchmark::State& state) {
  platform::Machine& m = platform::SelectMachine("486-vga-sb");  // 80x50
  for (auto _ : state) benchmark::DoNotOptimize(platform::CapturePicture(m).cells.data());
}
BENCHMARK(CapturePicture);

void DecodeKeys(benchmark::State& state) {
  std::string input;
  for (int i = 0; i < 100; ++i) input += "hello\x1b[A\x1b[1;2B\x1bOP\x1b[15~";
  for (auto _ : state) benchmark::DoNotOptimize(platform::DecodeKeys(input).size());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.size()));
}
BENCHMARK(DecodeKeys);

}  // namespace

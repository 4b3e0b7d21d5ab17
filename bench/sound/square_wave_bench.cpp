// How fast the speaker's square wave renders: the WAV backend's whole cost
// per frame, and the ALSA player's per period.

#include <benchmark/benchmark.h>

#include <vector>

#include "platform/sound/speaker_ports.h"
#include "platform/sound/square_wave.h"

namespace {

void BM_SquareWaveOneSecond(benchmark::State& state) {
  platform::SquareWave wave;
  wave.Set({true, 1704, true});  // 700 Hz
  std::vector<int16_t> out(platform::kSoundSampleRate);
  for (auto _ : state) {
    wave.Render(out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * out.size());
}
BENCHMARK(BM_SquareWaveOneSecond);

// The port decoding of one console-kit tone: command, two count bytes, gate.
void BM_SpeakerPortsTone(benchmark::State& state) {
  platform::SpeakerPorts ports;
  ports.WritePortB(0x03);
  uint32_t divisor = 1000;
  for (auto _ : state) {
    ports.WriteControl(0xB6);
    ports.WriteCounter(static_cast<uint8_t>(divisor));
    benchmark::DoNotOptimize(ports.WriteCounter(static_cast<uint8_t>(divisor >> 8)));
    divisor = divisor == 2000 ? 1000 : divisor + 1;
  }
}
BENCHMARK(BM_SpeakerPortsTone);

}  // namespace

#include "platform/sound/square_wave.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform {
namespace {

std::vector<int16_t> Render(SquareWave& wave, size_t frames) {
  std::vector<int16_t> out(frames);
  wave.Render(out);
  return out;
}

int RisingEdges(const std::vector<int16_t>& s) {
  int edges = 0;
  for (size_t i = 1; i < s.size(); ++i) edges += s[i - 1] < 0 && s[i] > 0;
  return edges;
}

TEST(SquareWave, OneSecondHoldsTheTimersPeriods) {
  struct Case {
    uint32_t divisor;
    int periods_per_second;  // 1193182 / divisor, whole periods
  };
  // divisor  periods
  const Case cases[] = {
      {1704, 700},   // 700.22 Hz
      {1193, 1000},  // 1000.15 Hz, odd count
      {2386, 500},   // 500.08 Hz
      {11931, 100},  // 100.01 Hz
  };
  for (const auto& c : cases) {
    SquareWave wave;
    wave.Set({true, c.divisor, true});
    const auto s = Render(wave, kSoundSampleRate);
    EXPECT_EQ(s[0], kSquareWaveLevel) << c.divisor;
    // The wave starts high: each whole period ends in a rising edge.
    EXPECT_EQ(RisingEdges(s), c.periods_per_second) << c.divisor;
  }
}

TEST(SquareWave, RestartBeginsHighAndSilenceIsZero) {
  SquareWave wave;
  wave.Set({true, 1704, true});
  Render(wave, 30);  // 30 samples = 746 ticks: still high; 40 would be low
  EXPECT_EQ(Render(wave, 10).back(), -kSquareWaveLevel);
  wave.Set({true, 1704, true});
  EXPECT_EQ(Render(wave, 1)[0], kSquareWaveLevel);
  wave.Set({false, 1704, false});
  for (int16_t v : Render(wave, 100)) ASSERT_EQ(v, 0);
}

TEST(SquareWave, ChangeWithoutRestartKeepsThePhase) {
  SquareWave continuous, changed;
  continuous.Set({true, 1704, true});
  changed.Set({true, 1704, true});
  Render(continuous, 100);
  Render(changed, 100);
  changed.Set({true, 1704, false});
  EXPECT_EQ(Render(continuous, 500), Render(changed, 500));
}

}  // namespace
}  // namespace platform

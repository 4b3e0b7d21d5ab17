/*
 * Turns the speaker's current output into samples, each Render call continuing where the last one
 * stopped.
 */
#include "platform/sound/square_wave.h"

namespace platform {

void SquareWave::Set(const SpeakerOutput& output) {
  if (output.restart) frames_since_restart_ = 0;
  output_ = output;
}

void SquareWave::Render(std::span<int16_t> out) {
  if (!output_.sounding || output_.divisor == 0) {
    for (auto& s : out) s = 0;
    // Silent frames count too, so sound resumed without a restart keeps its phase.
    frames_since_restart_ += out.size();
    return;
  }
  const uint64_t divisor = output_.divisor;
  const uint64_t high_ticks = (divisor + 1) / 2;  // an odd count stays high one tick longer
  for (auto& s : out) {
    // Computed afresh from the frame count, so rounding does not add up.
    const uint64_t ticks = frames_since_restart_ * kTimerInputHz / kSoundSampleRate;
    s = (ticks % divisor) < high_ticks ? kSquareWaveLevel : static_cast<int16_t>(-kSquareWaveLevel);
    ++frames_since_restart_;
  }
}

}  // namespace platform

#pragma once
// Renders the speaker's output as 16-bit mono samples: a square wave of
// kTimerInputHz / divisor that starts high on every restart, as timer
// channel 2 does in mode 3 after a new count, and 0 while it is silent.
//
// Time is counted in timer ticks from the last restart, so the wave keeps
// the timer's own period over any length: at 48 kHz, sample n of a wave
// with divisor 1704 (700 Hz) is high when (n * 1193182 / 48000) mod 1704 < 852.

#include <cstdint>
#include <span>

#include "platform/sound/speaker_ports.h"

namespace platform {

inline constexpr uint32_t kSoundSampleRate = 48000;
inline constexpr int16_t kSquareWaveLevel = 8000;  // about -12 dB of full scale

constexpr uint64_t FramesForMs(uint64_t ms) { return ms * kSoundSampleRate / 1000; }

class SquareWave {
 public:
  void Set(const SpeakerOutput& output);
  // Fills `out` with the next samples and moves on by out.size() frames.
  void Render(std::span<int16_t> out);

 private:
  SpeakerOutput output_;
  uint64_t frames_since_restart_ = 0;
};

}  // namespace platform

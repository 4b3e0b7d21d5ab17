#pragma once
// The console kits' speaker operations, done as a DOS program does them:
// through ports 43h, 42h and 61h of the machine, so that every program's
// sound takes the same road to the sound timeline (platform/sound/sound.h).
// Waits between tones are SleepMs (platform/terminal/wait.h).

#include <cstdint>

namespace platform {

// Numerators of the tone divisor: the plain console kit divides 1,193,181
// by the frequency, the screen kit 1,193,180.
inline constexpr uint32_t kPlainConsoleToneClock = 1193181;
inline constexpr uint32_t kScreenKitToneClock = 1193180;

// Frequencies up to this leave the speaker as it is (the previous tone, or
// silence, goes on).
inline constexpr uint32_t kHighestIgnoredToneHz = 18;

// Programs timer channel 2 for a square wave of `tone_clock` div freq_hz
// (command B6h to port 43h, then the divisor's low and high byte to port
// 42h) and switches the speaker on (bits 0 and 1 of port 61h) if it is off.
void SpeakerTone(uint32_t freq_hz, uint32_t tone_clock = kPlainConsoleToneClock);

// Clears bits 0 and 1 of port 61h.
void SpeakerSilence();

}  // namespace platform

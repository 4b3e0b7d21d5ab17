#pragma once
// Time sources of the platform: a monotonic clock for elapsed time and
// waits that sleep (never spin).

#include <cstdint>

namespace platform {

// Microseconds on a monotonic clock since an arbitrary start.
uint64_t MonotonicMicros();

// Sleeps for the given milliseconds (the screen kit's and console's Delay),
// after bringing a full-screen program's terminal picture up to date.
// While a sound timeline is open the wait is its time instead: ALSA plays
// it out, a WAV render adds it to the file and returns at once.
void SleepMs(uint32_t ms);

}  // namespace platform

#pragma once
// Time sources of the platform: a monotonic clock for elapsed time and
// waits that sleep (never spin).

#include <cstdint>

namespace platform {

// Microseconds on a monotonic clock since an arbitrary start.
uint64_t MonotonicMicros();

// Sleeps for the given milliseconds (the screen kit's and console's Delay),
// after bringing a full-screen program's terminal picture up to date.
void SleepMs(uint32_t ms);

}  // namespace platform

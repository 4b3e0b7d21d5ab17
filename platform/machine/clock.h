#pragma once
// The time source of the platform: a monotonic clock for elapsed time (the
// timer's ticks on the host, the waits' own measurements).

#include <cstdint>

namespace platform {

// Microseconds on a monotonic clock since an arbitrary start.
uint64_t MonotonicMicros();

}  // namespace platform

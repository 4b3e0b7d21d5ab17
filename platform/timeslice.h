#pragma once
// Giving the processor back while a program waits for a key. Whatever the
// program does for the multitasker it believes it runs under, on Linux the
// wait itself is a short sleep that ends early when terminal input arrives,
// so a program waiting for a key costs next to no processor time.

#include <cstdint>

namespace platform {

// One idle slice: long enough to keep idle load near zero, short enough
// that an idle hook (a live clock) still runs many times a second.
inline constexpr uint32_t kIdleSliceMs = 10;

// Sleeps until standard input has something to read or max_ms have passed.
// Without a terminal on standard input it simply sleeps max_ms.
void IdleWait(uint32_t max_ms = kIdleSliceMs);

}  // namespace platform

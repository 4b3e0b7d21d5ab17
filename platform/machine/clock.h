#pragma once
// Time sources of the platform: a monotonic clock for elapsed time and
// waits that sleep (never spin).

#include <cstdint>

namespace platform {

// Microseconds on a monotonic clock since an arbitrary start.
uint64_t MonotonicMicros();

// Sleeps for the given milliseconds (the screen kit's and console's Delay).
// The components above take part through two hooks: the terminal brings a
// full-screen program's picture up to date first, and while a sound
// timeline keeps time the wait is its time instead (ALSA plays it out, a
// WAV render adds it to the file and returns at once).
void SleepMs(uint32_t ms);

// Runs before every wait; nullptr for none.
using BeforeWaitHook = void (*)();
void SetBeforeWaitHook(BeforeWaitHook hook);

// Takes a wait of `ms` milliseconds and returns true when it has kept that
// time itself; false leaves the sleep to SleepMs. nullptr for none.
using WaitKeeper = bool (*)(uint32_t ms);
void SetWaitKeeper(WaitKeeper keeper);

// The program waited for input (a key wait, a key test, an idle slice)
// from `start_us` to `end_us` (MonotonicMicros): real time that passed
// outside SleepMs. The sound timeline lets it pass too, so that a tone
// sounding while a program waits for a key lasts as long as the wait.
using InputWaitKeeper = void (*)(uint64_t start_us, uint64_t end_us);
void SetInputWaitKeeper(InputWaitKeeper keeper);
void InputWaited(uint64_t start_us, uint64_t end_us);

}  // namespace platform

#pragma once
// The process's own idle while a program waits for a key: a sleep that ends
// as soon as input arrives, so that a waiting program costs next to no
// processor time and still answers a key at once.

#include <cstdint>

namespace platform {

// One idle slice: short enough that an idle hook (a live clock) still runs
// many times a second.
inline constexpr uint32_t kIdleSliceMs = 25;

// Brings the terminal's picture up to date, then waits until a key is
// waiting or max_ms have passed; returns at once when
// the input has ended (a key wait then gets Esc) or keys are scripted.
void IdleUntilInput(uint32_t max_ms = kIdleSliceMs);

}  // namespace platform

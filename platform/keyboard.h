#pragma once
// The keyboard as the BIOS keyboard services see it, for code that only
// needs to know whether a key is waiting (the tree walkers' abort) and to
// take it. The screen kit reaches the same input through INT 16h.

#include <cstdint>
#include <optional>

namespace platform {

// True when a key is waiting. Answers only from a terminal; without one
// no key is ever waiting.
bool KeyWaiting();

// Takes the waiting key (BIOS form: scan code << 8 | character), if any.
std::optional<uint16_t> TakeKey();

}  // namespace platform

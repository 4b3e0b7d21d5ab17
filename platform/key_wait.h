#pragma once
// Waiting for one key, for the dialogues that read keys one at a time.
//
// From a terminal the key comes through the keyboard layer (keyboard.h).
// From a pipe or file each byte is a key: CR or LF is Enter, ESC is Esc,
// BS or DEL is Backspace, TAB is Tab, any other byte its character; at the
// end of the input no key comes any more.

#include <cstdint>
#include <optional>

namespace platform {

// The next key in BIOS form (scan code << 8 | character), or nullopt when
// the input has ended.
std::optional<uint16_t> WaitKey();

// The BIOS form of one byte of piped input.
uint16_t KeyFromInputByte(uint8_t byte);

}  // namespace platform

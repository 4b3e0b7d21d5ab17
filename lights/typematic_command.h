#pragma once
// The fastest keyboard repeat: the typematic command F3h and its parameter
// 00h (shortest delay, fastest rate) sent through the keyboard controller.

#include <cstdint>

namespace lights {

// Sends one byte to the keyboard and reads its reply, with interrupts off
// on a PC. True when the keyboard acknowledged (FAh); false on any other
// reply and when the controller did not become ready in 65536 polls.
bool SendKeyboardByte(uint8_t value);

// Both bytes; the parameter goes even when the command failed. The result
// is not reported to the user.
void SetFastestRepeat();

}  // namespace lights

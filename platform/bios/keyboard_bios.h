#pragma once
// BIOS keyboard services (INT 16h) over the keyboard's type-ahead buffer.
//
//   00h/10h  wait for a key and take it: AX = scan code << 8 | character
//   01h/11h  is a key waiting: ZF clear and AX = the key (left in the buffer), else ZF set
//   02h/12h  shift flags: AL = 0040:0017 (12h: AH = the extended flags)
// The functions 10h-12h exist on machines with an enhanced keyboard
// (bit 4 of 0040:0096 set); 00h and 01h report the separate cursor keys'
// character E0h as 00h, as an older BIOS does.
//
// Taking a key sets the shift, Ctrl and Alt bits of 0040:0017 to that key's
// state, so a program that asks for the shift flags right after a key sees
// what was held with it. Waiting and testing refresh the terminal picture;
// their waits for a key are the machine's (INT 15h AX = 9002h,
// platform/terminal/wait.h). A test that finds no key waits a few
// milliseconds first, so a program that polls for a key does not spin the
// processor. The keyboard's lights follow the flag byte by chaining in front
// of these services (platform/keyboard/keyboard_lights.h).

#include <cstdint>

namespace platform {

class Machine;

inline constexpr uint8_t kKeyboardVector = 0x16;
// The functions that wait for or test a key.
inline constexpr uint8_t kKeyFunctions[] = {0x00, 0x01, 0x10, 0x11};

void InstallKeyboardServices(Machine& machine);

}  // namespace platform

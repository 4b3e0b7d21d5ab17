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
// what was held with it. Waiting and testing refresh the terminal picture
// and run the key service hook (the keyboard lights follow the flag byte
// there, as an AT BIOS updates its lights: platform/keyboard);
// a test that finds no key waits a few milliseconds first, so a program
// that polls for a key does not spin the processor.

namespace platform {

class Machine;

void InstallKeyboardServices(Machine& machine);

// Runs whenever a program tests or waits for a key; nullptr for none.
using KeyServiceHook = void (*)(Machine&);
void SetKeyServiceHook(KeyServiceHook hook);

}  // namespace platform

#pragma once
// The keyboard's lock states, its lights and its repeat rate, for the
// program that changes them (V-LIGHT). The program reaches them as on a PC:
// the lock bits of the BIOS keyboard flag byte 0040:0017 (Caps 40h, Num 20h,
// Scroll 10h) and the keyboard controller (keyboard_controller.h).
//
// ConnectKeyboardLights() ties them to a keyboard of this Linux machine, in
// this order of preference:
//   Console      standard input is a Linux virtual console: the console's
//                lock flags and lights (KDGKBLED, KDSKBLED, KDSETLED) and
//                its repeat rate (KDKBDREP);
//   X11          DISPLAY names a server with XKB: the locked Caps and Num
//                modifiers, the Scroll Lock indicator, the auto-repeat rate;
//   Unreachable  neither: the states live in the flag byte of this run only,
//                which one notice on standard error says at the end of
//                the run (after the terminal is restored).
// A simulated machine's flag byte is its keyboard (Simulated).
//
// When what moves:
//   - connecting reads the lock states into the flag byte;
//   - whenever the program tests or waits for a key (INT 16h, and each wait
//     for a key while it waits) the lights show the flag byte's lock bits,
//     as an AT BIOS updates its lights there; on the console only the
//     lights change, the lock states that the kernel types with stay as
//     they were;
//   - when the program ends (Exit, return from main) the flag byte's lock
//     bits become the keyboard's lock states and the lights follow them again.
// A program ended by a signal (SIGINT, SIGTERM, SIGHUP, SIGQUIT) before it
// ended leaves the lock states and lights as they were at connecting.

#include <cstdint>

#include "platform/keyboard/keyboard_controller.h"

namespace platform {

class Machine;

enum class KeyboardReach { Console, X11, Unreachable, Simulated };

// Connects the machine of this run once; later calls answer the same. A
// program that draws connects before it starts drawing.
KeyboardReach ConnectKeyboardLights();

// Chains the lights in front of the BIOS key services that test or wait for
// a key (platform/bios/keyboard_bios.h) and of the wait for a key (INT 15h
// AX = 9002h, platform/terminal/wait.h): from the connection on, they show
// the flag byte's lock bits there.
void ChainLightsToKeyServices(Machine& machine);

// The repeat rate of the connected keyboard; false when there is none or it
// refused (the keyboard controller answers FEh then).
bool SetConnectedKeyboardRate(TypematicRate rate);

}  // namespace platform

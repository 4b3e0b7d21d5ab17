#pragma once
// The program's waits, made as a DOS program makes them, through the BIOS:
//   INT 15h AH = 86h    wait CX:DX microseconds (SleepMs: the screen kit's
//                       and the console's Delay)
//   INT 15h AX = 9002h  device busy, keyboard: the wait for a key, up to
//                       CX:DX microseconds (the type-ahead buffer's waits,
//                       type_ahead.h). A PC BIOS makes this call before it
//                       waits for a key, so that a multitasker may use the time.
// The terminal answers both on every machine: the first sleeps
// (InstallWaitService), the second waits on the terminal's input
// (InstallKeyWaitService, type_ahead.h). A component that takes part in the
// program's waits chains in front of them (Machine::ChainFunctionService):
// the sound timeline keeps their time, the keyboard's lights follow the flag
// byte while a program waits for a key.

#include <cstdint>

#include "platform/machine/regs.h"

namespace platform {

class Machine;

inline constexpr uint8_t kWaitVector = 0x15;
inline constexpr uint8_t kWaitFunction = 0x86;
inline constexpr uint8_t kDeviceBusyFunction = 0x90;  // AL: the device
inline constexpr uint8_t kKeyboardDevice = 0x02;

// The wait's length in CX:DX.
constexpr uint32_t WaitMicros(const Regs& r) { return static_cast<uint32_t>(r.cx) << 16 | r.dx; }
constexpr void SetWaitMicros(Regs& r, uint32_t us) {
  r.cx = static_cast<uint16_t>(us >> 16);
  r.dx = static_cast<uint16_t>(us);
}

// Brings a full-screen program's picture up to date (a program that pauses
// shows what it drew first), then waits `ms` milliseconds through the
// machine's wait service; the sleep never spins.
void SleepMs(uint32_t ms);

// Calls INT 15h of TheMachine() with `regs` for one of the waits above. A
// wait that no service answered (a machine made without the terminal's
// services) ends the program: it would not have waited.
void CallWaitService(Regs& regs);

// The terminal's answer to INT 15h AH = 86h: a sleep.
void InstallWaitService(Machine& machine);

}  // namespace platform

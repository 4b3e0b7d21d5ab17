#pragma once
// The key reader: one 16-bit key code per keystroke, hooks while the user is
// idle, Shift+Esc handed to a hook, Alt-K starting the screen capture.
//
// Key codes: the character of a key (1..255, not E0h), or 256 + the BIOS scan
// code for a key without a character or with E0h (the separate cursor block),
// or 0 for a Shift+Esc handed to `ShiftEscHook`.

#include <cstdint>

namespace shared {

namespace key {
inline constexpr uint16_t kTab = 9;
inline constexpr uint16_t kEnter = 13;
inline constexpr uint16_t kEsc = 27;
inline constexpr uint16_t kShiftTab = 271;
inline constexpr uint16_t kAltK = 293;
inline constexpr uint16_t kAltX = 301;
inline constexpr uint16_t kF1 = 315;
inline constexpr uint16_t kHome = 327;
inline constexpr uint16_t kUp = 328;
inline constexpr uint16_t kPgUp = 329;
inline constexpr uint16_t kLeft = 331;
inline constexpr uint16_t kRight = 333;
inline constexpr uint16_t kEnd = 335;
inline constexpr uint16_t kDown = 336;
inline constexpr uint16_t kPgDn = 337;
}  // namespace key

using KeyHook = void (*)();

void DefaultShiftEscHook();
// The default idle hook: nothing to do while a key is awaited, so the wait
// sleeps until a key comes (SleepUntilKey, timeslice.h).
void NoIdleHook();

inline KeyHook BeforeKeyHook = [] {};
inline KeyHook IdleHook = NoIdleHook;
inline KeyHook ShiftEscHook = DefaultShiftEscHook;

// Acknowledge every returned key with a short click; off in every tool.
inline bool KeyClick = false;
// The key shared with the menu; the capture keeps its current key here.
inline uint16_t LastKey = 0;

// Installs the default hooks; part of the start-up.
void InitKeys();

// The key code of a raw BIOS key (scan code * 256 + character).
constexpr uint16_t KeyCodeOf(uint16_t raw_key) {
  const uint8_t character = static_cast<uint8_t>(raw_key & 0xFF);
  return character == 0 || character == 0xE0 ? static_cast<uint16_t>(256 + (raw_key >> 8)) : character;
}

uint16_t ReadKeyCode();
// Left or right Shift down (INT 16h function 02h).
bool ShiftHeld();
void FlushKeys();

}  // namespace shared

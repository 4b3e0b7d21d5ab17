#pragma once
// Sound cards at their fixed ports:
//   FM chip      388h register select (read: status), 389h data. Timer 1
//                started by register 04h (bit 0) sets status bits 7 and 6;
//                04h = 80h clears them. A key-on of channel 9 (A8h, B8h)
//                sounds its frequency on the sound timeline
//                (platform/sound/sound.h), as a square wave; B8h = 0 stops it.
//   Sound Blaster  base + 6 reset (01h then 00h), base + 0Ah read data:
//                AAh once reset.
// The host has neither: its ports read FFh.

#include <cstdint>

namespace platform {

class Machine;

// The tone that an F-number and block sound: n x 100000 / 2^(21 - block) Hz.
constexpr uint32_t FmToneHz(uint16_t f_number, uint8_t block) {
  return static_cast<uint32_t>((static_cast<uint64_t>(f_number) * 100000u) >> (21 - block));
}

void InstallSoundCards(Machine& machine);

}  // namespace platform

#pragma once
// The text screen as the BIOS data area describes it: which buffer, how
// wide and tall, monochrome or colour, blink or bright background. The video
// BIOS keeps these fields; the terminal renderer reads them to show the
// buffer.

#include <cstdint>

namespace platform {

class Machine;

constexpr uint8_t kMonoTextMode = 7;

// B000h in mode 7, else B800h.
uint16_t TextSegmentForMode(uint8_t mode);

struct TextScreenLayout {
  uint16_t segment;  // B000h in mode 7, else B800h
  uint8_t mode;
  uint16_t columns;  // cells per buffer row (at least 80: a 40-column mode is laid out 80 wide)
  uint16_t rows;
  bool monochrome;
  bool blink;  // attribute bit 7 blinks (else it brightens the background)
};
TextScreenLayout CurrentTextLayout(const Machine& machine);

}  // namespace platform

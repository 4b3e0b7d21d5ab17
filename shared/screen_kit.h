#pragma once
// The screen kit: the console layer under the screen cells and the window
// stack. It owns the text window (a rectangle that console text, cursor
// placement and scrolling stay inside), the current attribute `CurAttr`,
// the switches `DirectScreen` and `SnowWait`, key test and key read, and
// tone, silence and millisecond waits. Everything goes through the PC
// interface of platform/: the BIOS cursor (INT 10h), the keyboard services
// (INT 16h), the video buffer in the memory image, the speaker ports.

#include <cstdint>
#include <string_view>

namespace shared {

// Current text attribute of all drawing and console text.
inline uint8_t CurAttr = 0x07;
// Cells through the video buffer when on; through BIOS video services when off.
inline bool DirectScreen = true;
// Wait for the CGA retrace before storing into the video buffer.
inline bool SnowWait = false;
// Text window corners, zero-based: low byte column, high byte row.
inline uint16_t KitWinMin = 0x0000;
inline uint16_t KitWinMax = 0x184F;
// The zero-based column and row of a window corner.
constexpr uint8_t KitCornerCol(uint16_t corner) { return static_cast<uint8_t>(corner & 0xFF); }
constexpr uint8_t KitCornerRow(uint16_t corner) { return static_cast<uint8_t>(corner >> 8); }

// Takes the screen geometry and the video segment, and resets the text window
// to the whole screen. Run at start-up and again when the screen size changed.
void KitReinit(uint8_t cols, uint8_t rows, uint16_t video_segment);
// Start-up form: geometry from the BIOS data area (80x25 when it is empty).
void KitInitFromBios();

// Text window as an absolute 1-based rectangle; ignored when it does not fit
// the screen or is empty. The cursor goes to its top-left cell.
void KitSetWindow(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom);

// Cursor relative to the text window, 1-based; a position outside the window
// is ignored.
void KitGotoXY(uint8_t col, uint8_t row);
uint8_t KitWhereX();
uint8_t KitWhereY();

// Console text at the cursor in `CurAttr`: CR, LF, BS and BEL act, every
// other byte is a glyph; the window scrolls up at its bottom.
void KitWrite(std::string_view cp437_text);
void KitWriteLine(std::string_view cp437_text);

// Key test and key read through the BIOS keyboard services (the enhanced
// functions when the BIOS data area says the keyboard is enhanced). The
// read key is scan code * 256 + character.
bool KitKeyPressed();
uint16_t KitReadKey();
// Bit 4 of 0040:0096: the BIOS has the enhanced keyboard functions.
bool KitEnhancedKeyboard();

// The PC speaker through timer channel 2 and port 61h.
void KitSound(uint16_t freq_hz);
void KitNoSound();
void KitDelay(uint32_t ms);

}  // namespace shared

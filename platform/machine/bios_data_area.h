#pragma once
// Fixed addresses of the PC's memory map that code above the platform layer reads and writes.

#include <cstdint>

namespace platform::bda {

constexpr uint16_t kSegment = 0x0040;
constexpr uint16_t kEquipmentWord = 0x0010;      // 0040:0010
constexpr uint16_t kKeyboardFlags = 0x0017;      // 0040:0017, lock and shift states
constexpr uint16_t kKeyboardFlags2 = 0x0018;     // 0040:0018
constexpr uint16_t kVideoMode = 0x0049;          // 0040:0049
constexpr uint16_t kScreenColumns = 0x004A;      // 0040:004A, word
constexpr uint16_t kCursorPositions = 0x0050;    // 0040:0050, 8 words (column, row) per page
constexpr uint16_t kCursorShape = 0x0060;        // 0040:0060, word (end, start)
constexpr uint16_t kActivePage = 0x0062;         // 0040:0062
constexpr uint16_t kCrtModeControl = 0x0065;     // 0040:0065, copy of the CRT mode register
constexpr uint16_t kTimerTicks = 0x006C;         // 0040:006C, dword, 18.2 per second
constexpr uint16_t kRowsMinusOne = 0x0084;       // 0040:0084
constexpr uint16_t kKeyboardStatus3 = 0x0096;    // 0040:0096, bit 4: enhanced keyboard

constexpr uint8_t kEnhancedKeyboardBit = 0x10;
constexpr uint8_t kCrtBlinkBit = 0x20;  // in kCrtModeControl: attribute bit 7 blinks

// Keyboard flag byte 0040:0017.
namespace keyflags {
constexpr uint8_t kRightShift = 0x01;
constexpr uint8_t kLeftShift = 0x02;
constexpr uint8_t kCtrl = 0x04;
constexpr uint8_t kAlt = 0x08;
constexpr uint8_t kScrollLock = 0x10;
constexpr uint8_t kNumLock = 0x20;
constexpr uint8_t kCapsLock = 0x40;
constexpr uint8_t kInsert = 0x80;
}  // namespace keyflags

}  // namespace platform::bda

namespace platform::memmap {
constexpr uint16_t kMonoVideoSegment = 0xB000;
constexpr uint16_t kColorVideoSegment = 0xB800;
constexpr uint16_t kRomSegment = 0xF000;
constexpr uint16_t kRomDateOffset = 0xFFF5;   // F000:FFF5, "MM/DD/YY"
constexpr uint16_t kRomModelOffset = 0xFFFE;  // F000:FFFE, model byte
// Conventional memory that a program owns for the buffers it hands to
// interrupt services (DS:DX, ES:DI and the like): 1000:0000 to 1FFF:FFFF.
constexpr uint16_t kProgramBufferSegment = 0x1000;
// Where the simulated DOS and its drivers keep the structures that
// programs are given pointers into.
constexpr uint16_t kDosDataSegment = 0x0070;
constexpr uint16_t kFileTableSegment = 0x0080;
constexpr uint16_t kDriverSegment = 0x0C00;
}  // namespace platform::memmap

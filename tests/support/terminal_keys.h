#pragma once
// Keys as real terminals send them, one complete key a row, with the BIOS
// keystroke that the key decoder must give for it. No row needs the Esc
// timeout to end, so rows typed one after another decode to their keys in
// order. The decoder's tests and its fuzz target share the table.

#include <cstdint>
#include <string_view>

#include "platform/machine/bios_data_area.h"

namespace platform::testing {

struct TerminalKey {
  std::string_view bytes;
  uint16_t bios_key;    // scan code << 8 | character
  uint8_t shift_flags;  // shift, Ctrl and Alt bits of 0040:0017
};

namespace key_flags {
constexpr uint8_t S = bda::keyflags::kLeftShift;
constexpr uint8_t C = bda::keyflags::kCtrl;
constexpr uint8_t A = bda::keyflags::kAlt;
}  // namespace key_flags

inline constexpr TerminalKey kTerminalKeys[] = {
    // bytes               BIOS key  shift flags
    // characters and control keys
    {"a",                   0x1E61, 0},
    {"Z",                   0x2C5A, 0},
    {"1",                   0x0231, 0},
    {"!",                   0x0221, 0},
    {" ",                   0x3920, 0},
    {"\r",                  0x1C0D, 0},
    {"\t",                  0x0F09, 0},
    {"\x7f",                0x0E08, 0},
    {"\x01",                0x1E01, key_flags::C},  // Ctrl-A
    {"\x0b",                0x250B, key_flags::C},  // Ctrl-K
    {"\xc3\xa4",            0x0084, 0},  // a umlaut
    // cursor keys: xterm normal and application mode, with modifiers; rxvt
    {"\x1b[A",              0x48E0, 0},
    {"\x1b[B",              0x50E0, 0},
    {"\x1b[C",              0x4DE0, 0},
    {"\x1b[D",              0x4BE0, 0},
    {"\x1bOB",              0x50E0, 0},
    {"\x1b[1;2A",           0x48E0, key_flags::S},  // Shift-Up
    {"\x1b[1;5D",           0x73E0, key_flags::C},  // Ctrl-Left
    {"\x1b[1;3C",           0x9D00, key_flags::A},  // Alt-Right
    {"\x1b[a",              0x48E0, key_flags::S},  // rxvt Shift-Up
    {"\x1bOd",              0x73E0, key_flags::C},  // rxvt Ctrl-Left
    {"\x1bOM",              0x1C0D, 0},  // keypad Enter, application mode
    // Home, End, PgUp, PgDn, Insert, Delete: xterm, VT220 (tmux, screen, the Linux console), rxvt
    {"\x1b[H",              0x47E0, 0},
    {"\x1b[F",              0x4FE0, 0},
    {"\x1b[1~",             0x47E0, 0},
    {"\x1b[4~",             0x4FE0, 0},
    {"\x1b[7~",             0x47E0, 0},  // rxvt Home
    {"\x1b[8~",             0x4FE0, 0},  // rxvt End
    {"\x1b[5~",             0x49E0, 0},  // PgUp
    {"\x1b[6~",             0x51E0, 0},  // PgDn
    {"\x1b[5;5~",           0x84E0, key_flags::C},  // Ctrl-PgUp
    {"\x1b[2~",             0x52E0, 0},  // Insert
    {"\x1b[3~",             0x53E0, 0},  // Delete
    // function keys
    {"\x1bOP",              0x3B00, 0},
    {"\x1bOS",              0x3E00, 0},
    {"\x1b[11~",            0x3B00, 0},  // F1, old xterm and rxvt
    {"\x1b[[A",             0x3B00, 0},  // F1, Linux console
    {"\x1b[[E",             0x3F00, 0},  // F5, Linux console
    {"\x1b[15~",            0x3F00, 0},  // F5
    {"\x1b[21~",            0x4400, 0},  // F10
    {"\x1b[23~",            0x8500, 0},  // F11
    {"\x1b[24~",            0x8600, 0},  // F12
    {"\x1b[1;2P",           0x5400, key_flags::S},  // Shift-F1
    {"\x1b[15;5~",          0x6200, key_flags::C},  // Ctrl-F5
    {"\x1b[24;3~",          0x8C00, key_flags::A},  // Alt-F12
    {"\x1bO2Q",             0x5500, key_flags::S},  // Shift-F2, older terminals
    {"\x1b[Z",              0x0F00, key_flags::S},  // Shift-Tab
    // Alt through the ESC prefix
    {"\x1bk",               0x2500, key_flags::A},  // Alt-K
    {"\x1bX",               0x2D00, key_flags::A},  // Alt-X
    {"\x1b" "1",            0x7800, key_flags::A},
    {"\x1b" "0",            0x8100, key_flags::A},
    {"\x1b\r",              0x1C00, key_flags::A},
};

}  // namespace platform::testing

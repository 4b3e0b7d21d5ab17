#pragma once
// BIOS video services (INT 10h) and the text video buffer of the machine.
//
// The memory image is the screen's truth: the services keep the BIOS data
// area (mode, columns, rows, cursor, cursor shape, CRT mode byte) and the
// text buffer at B800h (colour) or B000h (monochrome) exactly as a PC BIOS
// does, and the terminal renderer shows what stands there.
//
// Adapters answer the probes of their kind only, so a classification that
// asks VGA, MCGA and EGA questions in turn reaches every branch:
//   1C00h save-state size   VGA
//   1200h BL=32h            MCGA, VGA
//   12h   BL=10h EGA info   EGA, VGA
//   1Ah   display code      MCGA, VGA
//   4F00h VESA info         profiles with a VESA BIOS
// The host is a VGA-class colour adapter whose geometry is the terminal's.

#include <cstdint>

namespace platform {

class Machine;

// Installs INT 10h, the CRT status port and the start-up BIOS data of the
// machine's profile (its video part). The host's columns and rows are the terminal's (at
// least 80x25, at most 200x100).
void InstallVideoServices(Machine& machine);

// Ports of the CRT status register: 3DAh on colour adapters, 3BAh on monochrome ones.
constexpr uint16_t kColorStatusPort = 0x3DA;
constexpr uint16_t kMonoStatusPort = 0x3BA;
// Status register bits.
constexpr uint8_t kStatusDisplayInactive = 0x01;  // horizontal or vertical retrace
constexpr uint8_t kStatusVerticalRetrace = 0x08;

}  // namespace platform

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
#include <optional>
#include <string_view>

namespace platform {

class Machine;

enum class VideoAdapter { Mda, Cga, Ega, EgaMono, Mcga, Vga };

struct VesaInfo {
  uint8_t major;
  uint8_t minor;
  uint16_t memory_64k_blocks;
};

struct VideoProfile {
  std::string_view profile;  // machine profile name, "host" for the host
  VideoAdapter adapter;
  uint8_t mode;      // BIOS video mode at start
  uint8_t columns;
  uint8_t rows;
  std::optional<VesaInfo> vesa;
};

// The video profile of a machine profile ("host" included); profiles that
// the table does not list get a plain VGA 80x25.
VideoProfile VideoProfileFor(std::string_view profile_name);

// Installs INT 10h, the CRT status port and the start-up BIOS data of the
// machine's profile. The host's columns and rows are the terminal's (at
// least 80x25, at most 200x100).
void InstallVideoServices(Machine& machine);

// Ports of the CRT status register: 3DAh on colour adapters, 3BAh on monochrome ones.
constexpr uint16_t kColorStatusPort = 0x3DA;
constexpr uint16_t kMonoStatusPort = 0x3BA;
// Status register bits.
constexpr uint8_t kStatusDisplayInactive = 0x01;  // horizontal or vertical retrace
constexpr uint8_t kStatusVerticalRetrace = 0x08;

}  // namespace platform

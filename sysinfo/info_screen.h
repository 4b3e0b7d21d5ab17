#pragma once
// The information screen: one 80x25 window (centred on wider screens) with
// everything the detections found. Positions are (column, row) inside the
// window, the top-left frame corner being (0, 0).

#include <cstdint>
#include <optional>
#include <string>

#include "sysinfo/colour_scheme.h"
#include "sysinfo/detection.h"
#include "sysinfo/system_profile.h"

namespace sysinfo {

// Where the live values go.
inline constexpr uint8_t kValueCol = 67;
inline constexpr uint8_t kValueWidth = 12;  // columns 67 to 78, inside the frame
inline constexpr uint8_t kOnlineRow = 2, kDateRow = 3, kTimeRow = 4, kSpeedIndexRow = 8;
inline constexpr uint8_t kScreenCpsCol = 22, kScreenCpsRow = 21;

// What the screen asks for while it is drawn (the VESA query fills the profile).
struct DrawTimeFigures {
  DosVersion dos_version;
  uint32_t file_table_entries = 0;
  bool ibm_ps2 = false;
  std::optional<ClockRate> clock_rate;
  std::optional<uint32_t> xms_free_kb;
  std::optional<uint32_t> ems_free_kb;
  DiskCacheStatistics disk_cache;
};
DrawTimeFigures QueryDrawTimeFigures(SystemProfile& profile);

// Major, the decimal separator and the minor as two digits: "6,22", "3,05".
std::string VersionText(VersionPair version);
// "33,05 MHz"; hundredths of 100 carry into the whole megahertz.
std::string ClockRateText(ClockRate rate);
// "123,4  ": one decimal and two blanks, cut to the value columns.
std::string SpeedIndexText(uint32_t tenths);

// Opens the information window and draws the report; the window stays open.
void DrawInfoScreen(const SystemProfile& profile, const DrawTimeFigures& figures, const ColourScheme& colours);

}  // namespace sysinfo

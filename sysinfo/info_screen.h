#pragma once
// The information screen: one 80x25 window (centred on wider screens) with
// everything the detections found. Positions are (column, row) inside the
// window, the top-left frame corner being (0, 0).

#include <cstdint>
#include <optional>
#include <string>

#include "sysinfo/colour_scheme.h"
#include "sysinfo/disk_cache_detection.h"
#include "sysinfo/processor_speed.h"
#include "sysinfo/system_profile.h"

namespace sysinfo {

// Where the live values go.
inline constexpr uint8_t kValueCol = 67;
inline constexpr uint8_t kValueWidth = 12;  // columns 67 to 78, inside the frame
inline constexpr uint8_t kOnlineRow = 2, kDateRow = 3, kTimeRow = 4, kSpeedIndexRow = 8;
inline constexpr uint8_t kScreenCpsCol = 22, kScreenCpsRow = 21;

// What the screen asks for while it is drawn (the VESA query fills the profile).
struct DrawTimeFigures {
  std::string operating_system;  // "DOS  6,22"
  uint32_t file_table_entries = 0;
  bool ibm_ps2 = false;
  ClockRate clock_rate;
  std::optional<uint32_t> xms_free_kb;
  std::optional<uint32_t> ems_free_kb;
  DiskCacheStatistics disk_cache;
};
DrawTimeFigures QueryDrawTimeFigures(SystemProfile& profile);

// The speed index as its field shows it: "123,4  ", one decimal and two
// blanks (which erase a longer figure before), cut to the value columns.
std::string SpeedIndexField(uint32_t tenths);

// How the report shows what was detected in each list (the adapter, VESA,
// the multitasker, the processor, the sound card, the disk cache).
enum class FoundItems {
  ByColour,         // on the screen: the highlight colour
  ByColourAndMark,  // in the text report, which has no colours: a "*" too,
                    // in the blank column before the item's text
};

// Opens the information window and draws the report; the window stays open.
void DrawInfoScreen(const SystemProfile& profile, const DrawTimeFigures& figures, const ColourScheme& colours,
                    FoundItems found = FoundItems::ByColour);

}  // namespace sysinfo

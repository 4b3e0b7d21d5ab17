#pragma once
// V-INFO's findings as one JSON object (v-info --json): every figure and
// detection that the information screen shows, each detected item by its
// name rather than the list it is picked from, numbers as numbers (versions
// as texts: "3.05" is not 3.5), texts in UTF-8, the keys always present and
// always in this order; null where the screen shows a detection's absence.
//
//   {
//     "machine": "486-vga-sb",
//     "description": "80486 with VGA 80x50, ...",
//     "simulated": true,
//     "date": "2026-12-31",
//     "processor": {"model": "80486", "coprocessor": true, "clock_mhz": 33.41,
//                   "speed_index": 687.5, "maker": null, "vendor": null,
//                   "brand": null, "cpuid": null},
//     "memory": {"xms": {"version": "3.00", "free_kb": 7168}, "ems": null},
//     "video": {"adapter": "VGA", "vesa": "1.2", "screen_segment": 47104},
//     "multitasker": null,
//     "operating_system": {"name": "DOS", "version": "6.22", "files": 50, "code_page": 437},
//     "environment": {"mscdex": {"version": null}, "mouse": true, ...},
//     "disk_cache": {"name": "DiskCache", "version": "5.00", "hits": 81234, ...},
//     "sound": {"fm_chip": true, "sound_blaster_port": 544}
//   }
//
// The man page lists every key (man/v-info.1, JSON OUTPUT).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/local_time.h"
#include "sysinfo/info_screen.h"
#include "sysinfo/system_profile.h"

namespace sysinfo {

// What the report's live fields show besides the profile and the figures
// that drawing asks for.
struct JsonMachine {
  std::string_view name = {};         // "host" or the profile's name
  std::string_view description = {};  // the profile's line
  bool simulated = false;
  platform::LocalDateTime date = {};
  uint32_t speed_index_tenths = 0;
  VersionPair dos = {};                          // INT 21h function 30h
  std::optional<VersionPair> xms_version = {};  // the driver's, when there is one
};

// The object as lines of text, two blanks of indent for each level.
std::vector<std::string> JsonReportLines(const SystemProfile& profile, const DrawTimeFigures& figures,
                                         const JsonMachine& machine);

}  // namespace sysinfo

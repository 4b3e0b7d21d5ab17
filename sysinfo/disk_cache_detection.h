#pragma once
// Resident disk caches: HyperDisk, found by its answer at one multiplex
// number (DFh, then C0h to FFh), and a cache of the DiskCache multiplex
// interface (4A10h), with its version and statistics.

#include <cstdint>
#include <string>
#include <vector>

#include "sysinfo/system_profile.h"

namespace sysinfo {

// Sets hyperdisk_present and disk_cache_version; returns BL as the last
// multiplex call left it (the next check takes it over).
uint8_t DetectDiskCaches(SystemProfile& profile);

struct DiskCacheStatistics {
  uint32_t hits = 0, misses = 0, size = 0, windows = 0;
};
// Read while the screen is drawn; all 0 when the cache does not answer.
DiskCacheStatistics ReadDiskCacheStatistics(VersionPair version);

// The block at rows 17 to 22 of the information screen, in its window's
// coordinates (frame corner 0, 0): texts in the normal colour, and the
// columns of row 17 to recolour to the highlight when `highlight` is set.
struct ScreenText {
  uint8_t column, row;
  std::string text;
};
struct DiskCacheBlock {
  std::vector<ScreenText> texts;
  bool highlight = false;  // columns 2 to 10 of row 17
};
DiskCacheBlock DiskCacheBlockOf(const SystemProfile& profile, const DiskCacheStatistics& statistics);

}  // namespace sysinfo

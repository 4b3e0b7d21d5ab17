#pragma once
// The fixed-width number fields of the walkers' lines, widened to 64 bits so
// that trees beyond 4 GiB and 4 billion files show their true figures. Same
// contracts as the library's NumTextW and NumTextGrouped: right-aligned, and
// a number too wide for its field becomes "?" + its last width-1 characters.

#include <cstdint>
#include <string>

namespace treetools {

std::string NumTextW(uint64_t number, int width);
// Grouped with the library's ThousandsSeparator: 1234567 -> 1.234.567.
std::string NumTextGrouped(uint64_t number, int width);

}  // namespace treetools

#pragma once
// Reads the text screen of the simulated machine back for the tests:
// positions inside the information window, (0, 0) being its frame corner
// at screen cell (1, 1) on an 80-column screen.

#include <cstdint>
#include <string>

#include "platform/machine/machine.h"
#include "shared/screen_cells.h"

namespace sysinfo::testing {

inline uint8_t CharAt(int x, int y) {
  return platform::TheMachine().Memory().Read8(shared::VideoSegment, static_cast<uint16_t>((y * shared::ScreenCols + x) * 2));
}
inline uint8_t AttrAt(int x, int y) {
  return platform::TheMachine().Memory().Read8(shared::VideoSegment,
                                                static_cast<uint16_t>((y * shared::ScreenCols + x) * 2 + 1));
}
// Characters x .. x + length - 1 of row y.
inline std::string TextAt(int x, int y, int length) {
  std::string text;
  for (int i = 0; i < length; ++i) text.push_back(static_cast<char>(CharAt(x + i, y)));
  return text;
}
// True when every cell x_from .. x_to of row y has the attribute.
inline bool RowHasAttr(int x_from, int x_to, int y, uint8_t attribute) {
  for (int x = x_from; x <= x_to; ++x) {
    if (AttrAt(x, y) != attribute) return false;
  }
  return true;
}

}  // namespace sysinfo::testing

/*
 * Derives the text layout from the video fields in the BIOS data area. It keeps no state, so a
 * changed field shows at the next call.
 */
#include "platform/machine/text_screen.h"

#include <algorithm>

#include "platform/machine/bios_data_area.h"
#include "platform/machine/machine.h"

namespace platform {

using namespace bda;

uint16_t TextSegmentForMode(uint8_t mode) {
  return mode == kMonoTextMode ? memmap::kMonoVideoSegment : memmap::kColorVideoSegment;
}

TextScreenLayout CurrentTextLayout(const Machine& machine) {
  const auto& mem = machine.Memory();
  TextScreenLayout layout{};
  layout.mode = mem.Read8(kSegment, kVideoMode);
  layout.monochrome = layout.mode == kMonoTextMode;
  layout.segment = TextSegmentForMode(layout.mode);
  const auto columns = static_cast<uint8_t>(mem.Read16(kSegment, kScreenColumns));
  // The field holds rows minus one: 24 means 25 rows.
  const auto rows = static_cast<uint8_t>(mem.Read8(kSegment, kRowsMinusOne) + 1);
  // The limits turn fields still at zero into a usable 80x25 screen.
  layout.columns = std::clamp<uint16_t>(columns, 80, 200);
  layout.rows = std::clamp<uint16_t>(rows, 25, 100);
  layout.blink = (mem.Read8(kSegment, kCrtModeControl) & kCrtBlinkBit) != 0;
  return layout;
}

}  // namespace platform

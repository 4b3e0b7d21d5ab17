#pragma once
// The interactive tone test (hot key T): a window with the frequency, which
// starts at 440 Hz and moves by 1 Hz per cursor key (wrapping between 0 and
// 6243), sounding on every key until Esc.

#include <cstdint>

namespace sysinfo {

// The frequency after one key: Up adds 1, Down subtracts 1; other keys
// leave it.
int32_t NextTestFrequency(int32_t freq_hz, uint16_t key);

// frame_attr: the message box and sound test frame colour; value_attr: the
// message box interior / sound test value colour (both of the driver's
// colour scheme).
void RunToneTestDialog(bool fm_chip, uint8_t frame_attr, uint8_t value_attr);

}  // namespace sysinfo

/*
 * Draws the fixed text once, then repeats four steps: show the frequency, sound it, wait for a
 * key, work out the next frequency. NextTestFrequency keeps no state, so the running value lives
 * in the dialog's loop.
 */
#include "sysinfo/tone_test_dialog.h"

#include "shared/format.h"
#include "shared/key_reader.h"
#include "shared/screen_cells.h"
#include "shared/screen_kit.h"
#include "shared/window_stack.h"
#include "sysinfo/sound_detection.h"

namespace sysinfo {

namespace {
constexpr int32_t kConcertPitch = 440;
constexpr int32_t kHighestTestHz = 6243;
}  // namespace

int32_t NextTestFrequency(int32_t freq_hz, uint16_t key) {
  if (key == shared::key::kUp) ++freq_hz;
  if (key == shared::key::kDown) --freq_hz;
  // Passing one end lands on the other: 0 with Down gives -1, hence 6243, and 6243 with Up gives
  // 6244, hence 0.
  if (freq_hz < 0) return kHighestTestHz;
  if (freq_hz > kHighestTestHz) return 0;
  return freq_hz;
}

void RunToneTestDialog(bool fm_chip, uint8_t frame_attr, uint8_t value_attr) {
  shared::OpenWindow(static_cast<uint8_t>(shared::HalfCols - 19), 3, static_cast<uint8_t>(shared::HalfCols + 20), 10,
                     frame_attr, frame_attr, 1, 1, frame_attr, " Sound test ");
  shared::WriteAt(2, 2, "Frequency");
  shared::WriteAt(2, 4, "Cursor up/down to change");
  shared::WriteAt(2, 5, "440 = The concert pitch");
  int32_t frequency = kConcertPitch;
  uint16_t key = 0;
  do {
    shared::WriteAtAttr(14, 2, value_attr, shared::NumTextW(frequency, 5));
    SoundPlay(fm_chip, frequency);
    key = shared::ReadKeyCode();
    frequency = NextTestFrequency(frequency, key);
  } while (key != shared::key::kEsc);
  // Esc ends the loop without another SoundPlay.
  SoundSilence(fm_chip);
  shared::CloseWindow();
}

}  // namespace sysinfo

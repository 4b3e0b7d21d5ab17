#pragma once
// Sound cards and the tone of the sound test: an FM chip of the AdLib kind
// at ports 388h/389h, a Sound Blaster at one of its base ports, and a tone
// that goes to the FM chip when there is one and to the speaker otherwise.

#include <cstdint>

#include "sysinfo/system_profile.h"

namespace sysinfo {

// Register r = v: select, six status reads, data, thirty-five status reads.
void WriteFmRegister(uint8_t reg, uint8_t value);

// The timer test of the chip; resets the chip when it is there.
bool DetectFmChip();
// 220h, 230h, 240h, 250h or 260h, the first whose DSP answers its reset;
// 0 when none does.
uint16_t DetectSoundBlaster();
// Both, in this order, into the profile.
void DetectSoundCards(SystemProfile& profile);

// Octave block 1..7 and F-number of a frequency (clamped to 1..6243).
uint8_t FmBlockOf(int32_t freq_hz);
uint16_t FmFNumberOf(int32_t freq_hz);

void FmTone(int32_t freq_hz);
void FmSilence();

// Plays f on the FM chip when present, else on the speaker; 7FFFh is
// ignored, and the speaker ignores frequencies of 18 Hz and below.
void SoundPlay(bool fm_chip, int32_t freq_hz);
void SoundSilence(bool fm_chip);

}  // namespace sysinfo

/*
 * Detects an FM chip and a Sound Blaster through their I/O ports and plays the test tone. All FM
 * access goes through WriteFmRegister, which adds the pauses the chip needs. FmTone turns a
 * frequency into a block and an F-number and keys channel 9; SoundPlay and SoundSilence choose
 * between FM chip and speaker by the caller's flag, so both need the same flag for one tone.
 */
#include "sysinfo/sound_detection.h"

#include <array>
#include <cmath>

#include "platform/machine/machine.h"
#include "platform/sound/speaker.h"
#include "platform/terminal/wait.h"

namespace sysinfo {

namespace {

constexpr uint16_t kFmSelectPort = 0x388;
constexpr uint16_t kFmDataPort = 0x389;
constexpr uint8_t kStatusMask = 0xE0;
constexpr uint8_t kTimer1Expired = 0xC0;
constexpr int32_t kHighestFmHz = 6243;
constexpr int32_t kIgnoredFrequency = 0x7FFF;
constexpr std::array<uint16_t, 5> kBlasterPorts = {0x220, 0x230, 0x240, 0x250, 0x260};
constexpr int kDspReadTries = 100;
constexpr uint8_t kDspReady = 0xAA;

// Channel 9's operators: modulator 32h..92h, carrier 35h..95h.
struct FmRegisterValue {
  uint8_t reg, value;
};
// register  value   meaning
constexpr std::array kChannel9Voice = {
    FmRegisterValue{0x32, 0x01},  // modulator: multiple 1
    FmRegisterValue{0x52, 0x10},  // modulator: output level 10h
    FmRegisterValue{0x72, 0xF0},  // modulator: attack F, decay 0
    FmRegisterValue{0x92, 0x77},  // modulator: sustain 7, release 7
    FmRegisterValue{0x35, 0x01},  // carrier: multiple 1
    FmRegisterValue{0x55, 0x00},  // carrier: full output level
    FmRegisterValue{0x75, 0xF0},  // carrier: attack F, decay 0
    FmRegisterValue{0x95, 0x77},  // carrier: sustain 7, release 7
};

uint8_t FmStatus() { return platform::TheMachine().In(kFmSelectPort); }

void ResetFmTimers() {
  WriteFmRegister(0x04, 0x60);
  WriteFmRegister(0x04, 0x80);
}

int32_t ClampFm(int32_t freq_hz) { return freq_hz < 1 ? 1 : freq_hz > kHighestFmHz ? kHighestFmHz : freq_hz; }

}  // namespace

void WriteFmRegister(uint8_t reg, uint8_t value) {
  platform::Machine& m = platform::TheMachine();
  m.Out(kFmSelectPort, reg);
  // The values read are dropped; the reads only pass the time the chip needs to take in the
  // register number, and the longer run below does so for the data.
  for (int i = 0; i < 6; ++i) m.In(kFmSelectPort);
  m.Out(kFmDataPort, value);
  for (int i = 0; i < 35; ++i) m.In(kFmSelectPort);
}

bool DetectFmChip() {
  ResetFmTimers();
  const uint8_t before = FmStatus();
  WriteFmRegister(0x02, 0xFF);
  WriteFmRegister(0x04, 0x21);
  platform::SleepMs(1);
  // Must be read before the timers are reset again, since that clears the expiry flags. An empty
  // port that reads FFh already fails on the first status, as its top three bits are not zero.
  const uint8_t after = FmStatus();
  ResetFmTimers();
  const bool present = (before & kStatusMask) == 0x00 && (after & kStatusMask) == kTimer1Expired;
  if (!present) return false;
  WriteFmRegister(0x01, 0x20);
  for (unsigned reg = 0x02; reg <= 0xF5; ++reg) WriteFmRegister(static_cast<uint8_t>(reg), 0x00);
  WriteFmRegister(0x01, 0x00);
  return true;
}

uint16_t DetectSoundBlaster() {
  platform::Machine& m = platform::TheMachine();
  for (uint16_t base : kBlasterPorts) {
    m.Out(static_cast<uint16_t>(base + 6), 0x01);
    // The three short jumps of the original pause take no time here; the
    // port writes themselves are the pause.
    m.Out(static_cast<uint16_t>(base + 6), 0x00);
    for (int i = 0; i < kDspReadTries; ++i) {
      if (m.In(static_cast<uint16_t>(base + 0x0A)) == kDspReady) return base;
    }
  }
  return 0;
}

void DetectSoundCards(SystemProfile& profile) {
  profile.fm_chip_present = DetectFmChip();
  profile.sound_blaster_port = DetectSoundBlaster();
}

uint8_t FmBlockOf(int32_t freq_hz) {
  const int32_t f = ClampFm(freq_hz);
  uint8_t block = 1;
  // Each block covers one doubling: 64 Hz is still block 1, 65 Hz is block 2, and 440 Hz passes
  // 64, 128 and 256 to reach block 4.
  for (int32_t top = 64; f > top && block < 7; top *= 2) ++block;
  return block;
}

uint16_t FmFNumberOf(int32_t freq_hz) {
  const int32_t f = ClampFm(freq_hz);
  const double factor = std::ldexp(1.0, 21 - FmBlockOf(f)) / 100000.0;
  // 440 Hz in block 4 gives 440 * 131072 / 100000, rounded to 577. The highest frequency, 6243 Hz
  // in block 7, gives 1023, the most that ten bits hold.
  return static_cast<uint16_t>(std::lround(f * factor));
}

void FmTone(int32_t freq_hz) {
  const uint8_t block = FmBlockOf(freq_hz);
  const uint16_t f_number = FmFNumberOf(freq_hz);
  for (const auto& r : kChannel9Voice) WriteFmRegister(r.reg, r.value);
  const auto w = static_cast<uint16_t>(f_number + block * 1024);
  WriteFmRegister(0xA8, static_cast<uint8_t>(w & 0xFF));
  // Bit 5 is key-on and starts the note, so this write comes last. For 440 Hz w is 577 + 4096 =
  // 1241h, which sends 41h and then 32h.
  WriteFmRegister(0xB8, static_cast<uint8_t>((w >> 8) | 0x20));
}

void FmSilence() { WriteFmRegister(0xB8, 0x00); }

void SoundPlay(bool fm_chip, int32_t freq_hz) {
  if (freq_hz == kIgnoredFrequency) return;
  if (fm_chip) {
    FmTone(freq_hz);
  } else if (freq_hz > 0) {
    platform::SpeakerTone(static_cast<uint32_t>(freq_hz), platform::kScreenKitToneClock);
  }
}

void SoundSilence(bool fm_chip) {
  if (fm_chip) {
    FmSilence();
  } else {
    platform::SpeakerSilence();
  }
}

}  // namespace sysinfo

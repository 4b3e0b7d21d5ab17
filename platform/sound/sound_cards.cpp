/*
 * Port writes update a small state object per card, and a keyed FM note becomes a speaker divisor
 * sent to the sound timeline. The port handlers share ownership of that object, so it lives as
 * long as they do. FM registers other than 04h and B8h are only stored.
 */
#include "platform/sound/sound_cards.h"

#include <algorithm>
#include <array>
#include <memory>

#include "platform/machine/machine.h"
#include "platform/sound/sound.h"
#include "platform/sound/speaker_ports.h"

namespace platform {

namespace {

constexpr uint8_t kTimerControl = 0x04;
constexpr uint8_t kTimerReset = 0x80;
constexpr uint8_t kStartTimer1 = 0x01;
constexpr uint8_t kTimer1Expired = 0xC0;  // IRQ and timer 1 flags
constexpr uint8_t kChannel9FrequencyLow = 0xA8;
constexpr uint8_t kChannel9KeyBlock = 0xB8;
constexpr uint8_t kKeyOn = 0x20;

struct FmChip {
  uint8_t selected = 0;
  uint8_t status = 0;
  std::array<uint8_t, 256> registers{};

  void Write(uint8_t value) {
    registers[selected] = value;
    if (selected == kTimerControl) {
      // Reset wins when both bits are set; with neither, the status stays as it was.
      if (value & kTimerReset) status = 0;
      else if (value & kStartTimer1) status = kTimer1Expired;  // the chip's 80 us pass before anyone looks
    }
    // A new low byte in A8h is heard only at the next B8h write.
    if (selected == kChannel9KeyBlock) Sound();
  }

  void Sound() const {
    const uint8_t key_block = registers[kChannel9KeyBlock];
    SpeakerOutput out;
    if (key_block & kKeyOn) {
      // A8h = 44h and B8h = 32h give F-number 580 in block 4: 442 Hz, so divisor 2699.
      const auto f_number = static_cast<uint16_t>((key_block & 0x03) << 8 | registers[kChannel9FrequencyLow]);
      const auto block = static_cast<uint8_t>((key_block >> 2) & 0x07);
      const uint32_t hz = FmToneHz(f_number, block);
      // A small F-number can round down to 0 Hz, which stays silent instead of dividing by zero.
      if (hz != 0) {
        out.sounding = true;
        out.divisor = std::min<uint32_t>(65536, kTimerInputHz / hz);
        out.restart = true;
      }
    }
    SoundChange(out);
  }
};

struct Blaster {
  uint8_t reset_state = 0;  // 1 after 01h, 2 after 01h then 00h
};

}  // namespace

void InstallSoundCards(Machine& machine) {
  const SoundCardsProfile& p = machine.Profile().sound_cards;
  if (p.fm_chip) {
    auto chip = std::make_shared<FmChip>();
    machine.SetPort(
        0x388, [chip](Machine&, uint16_t) { return chip->status; },
        [chip](Machine&, uint16_t, uint8_t v) { chip->selected = v; });
    machine.SetPort(0x389, nullptr, [chip](Machine&, uint16_t, uint8_t v) { chip->Write(v); });
  }
  if (p.blaster_port != 0) {
    auto dsp = std::make_shared<Blaster>();
    machine.SetPort(static_cast<uint16_t>(p.blaster_port + 6), nullptr, [dsp](Machine&, uint16_t, uint8_t v) {
      // Any other byte, even a second 00h, falls back to 0.
      dsp->reset_state = v == 0x01 ? 1 : (v == 0x00 && dsp->reset_state == 1 ? 2 : 0);
    });
    machine.SetPort(static_cast<uint16_t>(p.blaster_port + 0x0A),
                    [dsp](Machine&, uint16_t) -> uint8_t { return dsp->reset_state == 2 ? 0xAA : 0xFF; }, nullptr);
  }
}

}  // namespace platform

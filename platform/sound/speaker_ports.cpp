#include "platform/sound/speaker_ports.h"

#include <algorithm>
#include <memory>

#include "platform/machine/clock.h"
#include "platform/machine/machine.h"
#include "platform/sound/sound.h"

namespace platform {

namespace {
constexpr uint8_t kGateBit = 0x01;         // port 61h bit 0: timer channel 2 gate
constexpr uint8_t kSpeakerDataBit = 0x02;  // port 61h bit 1: speaker follows channel 2
constexpr uint8_t kPortBWritable = 0x0F;   // bits 4 to 7 are read-only status

// Control word: SC1 SC0 | RW1 RW0 | M2 M1 M0 | BCD.
constexpr uint8_t SelectedCounter(uint8_t control) { return control >> 6; }
constexpr uint8_t AccessBits(uint8_t control) { return (control >> 4) & 0x03; }
constexpr uint8_t ModeBits(uint8_t control) { return (control >> 1) & 0x07; }
constexpr uint8_t kChannel2 = 2;
constexpr bool IsSquareWaveMode(uint8_t mode) { return mode == 3 || mode == 7; }
constexpr bool IsRateGeneratorMode(uint8_t mode) { return mode == 2 || mode == 6; }
}  // namespace

bool SpeakerPorts::WriteControl(uint8_t value) {
  if (SelectedCounter(value) != kChannel2) return false;
  auto access = static_cast<Access>(AccessBits(value));
  if (access == Access::Latch) {
    if (!latched_) {
      latched_count_ = CurrentCount();
      latched_ = true;
      read_high_next_ = false;
    }
    return false;  // latching a count changes nothing audible
  }
  // A command stops the counter until its new count is written.
  access_ = access;
  mode_ = ModeBits(value);
  expect_high_ = false;
  latched_ = false;
  read_high_next_ = false;
  count_ = 0;
  return Update(false);
}

bool SpeakerPorts::WriteCounter(uint8_t value) {
  switch (access_) {
    case Access::LowThenHigh:
      if (!expect_high_) {
        pending_low_ = value;
        expect_high_ = true;
        return false;
      }
      expect_high_ = false;
      count_ = static_cast<uint32_t>(value) << 8 | pending_low_;
      break;
    case Access::LowOnly:
      count_ = value;
      break;
    case Access::HighOnly:
      count_ = static_cast<uint32_t>(value) << 8;
      break;
    case Access::Latch:
      return false;
  }
  if (count_ == 0) count_ = 0x10000;
  loaded_at_ticks_ = Ticks();
  return Update(true);
}

uint16_t SpeakerPorts::CurrentCount() const {
  if (count_ == 0) return 0;
  const uint64_t elapsed = Ticks() - loaded_at_ticks_;
  if (IsSquareWaveMode(mode_)) {  // counts an even count down by two, twice per period
    const uint32_t even = std::max<uint32_t>(count_ & ~1u, 2);
    return static_cast<uint16_t>(even - (2 * elapsed) % even);
  }
  if (IsRateGeneratorMode(mode_)) return static_cast<uint16_t>(count_ - elapsed % count_);
  return static_cast<uint16_t>(count_ - elapsed);  // one-shot modes 0, 1, 4, 5: down past 0, on from FFFFh
}

uint8_t SpeakerPorts::ReadCounter() {
  auto low = [](uint16_t v) { return static_cast<uint8_t>(v); };
  auto high = [](uint16_t v) { return static_cast<uint8_t>(v >> 8); };
  if (!latched_) latched_count_ = CurrentCount();
  switch (access_) {
    case Access::LowOnly:
      latched_ = false;
      return low(latched_count_);
    case Access::HighOnly:
      latched_ = false;
      return high(latched_count_);
    case Access::Latch:
    case Access::LowThenHigh:
      break;
  }
  if (!read_high_next_) {
    latched_ = true;
    read_high_next_ = true;
    return low(latched_count_);
  }
  latched_ = false;
  read_high_next_ = false;
  return high(latched_count_);
}

bool SpeakerPorts::WritePortB(uint8_t value) {
  const bool gate_rises = !(port_b_ & kGateBit) && (value & kGateBit);
  port_b_ = value & kPortBWritable;
  // A rising gate reloads the counter: the wave starts again.
  return Update(gate_rises);
}

bool SpeakerPorts::Update(bool restart) {
  SpeakerOutput next;
  next.sounding = (port_b_ & kGateBit) && (port_b_ & kSpeakerDataBit) && IsSquareWaveMode(mode_) && count_ != 0;
  next.divisor = count_;
  next.restart = restart && next.sounding;
  if (next.sounding == output_.sounding && next.divisor == output_.divisor && !next.restart) return false;
  output_ = next;
  return true;
}

void InstallSpeakerPorts(Machine& machine) {
  // The ports live in the machine's own table, so the reference outlives them.
  auto ports = std::make_shared<SpeakerPorts>([&machine] { return machine.TimerTicks(); });
  auto send = [](const SpeakerPorts& p) { SoundChange(p.Output()); };
  machine.SetPort(
      0x43, nullptr, [ports, send](Machine&, uint16_t, uint8_t v) {
        if (ports->WriteControl(v)) send(*ports);
      });
  machine.SetPort(
      0x42, [ports](Machine&, uint16_t) { return ports->ReadCounter(); },
      [ports, send](Machine&, uint16_t, uint8_t v) {
        if (ports->WriteCounter(v)) send(*ports);
      });
  machine.SetPort(
      0x61, [ports](Machine&, uint16_t) { return ports->ReadPortB(); },
      [ports, send](Machine&, uint16_t, uint8_t v) {
        if (ports->WritePortB(v)) send(*ports);
      });
}

}  // namespace platform

/*
 * Starts and stops the speaker tone through the machine's ports, keeping no state here beyond what
 * those ports hold.
 */
#include "platform/sound/speaker.h"

#include "platform/machine/machine.h"

namespace platform {

namespace {
constexpr uint16_t kTimerCommandPort = 0x43;
constexpr uint16_t kTimerChannel2Port = 0x42;
constexpr uint16_t kSpeakerPort = 0x61;
constexpr uint8_t kChannel2SquareWave = 0xB6;  // channel 2, low then high byte, mode 3, binary
constexpr uint8_t kSpeakerOnBits = 0x03;       // gate of channel 2 and speaker data
}  // namespace

void SpeakerTone(uint32_t freq_hz, uint32_t tone_clock) {
  // This also keeps zero away from the division below; at 18 Hz the default clock would give
  // 66287, too large for the two bytes sent.
  if (freq_hz <= kHighestIgnoredToneHz) return;
  const uint32_t divisor = tone_clock / freq_hz;
  Machine& m = TheMachine();
  m.Out(kTimerCommandPort, kChannel2SquareWave);
  m.Out(kTimerChannel2Port, static_cast<uint8_t>(divisor));
  m.Out(kTimerChannel2Port, static_cast<uint8_t>(divisor >> 8));
  const uint8_t port_b = m.In(kSpeakerPort);
  if ((port_b & kSpeakerOnBits) != kSpeakerOnBits) m.Out(kSpeakerPort, port_b | kSpeakerOnBits);
}

void SpeakerSilence() {
  Machine& m = TheMachine();
  // The other bits go back as they were read.
  m.Out(kSpeakerPort, m.In(kSpeakerPort) & ~kSpeakerOnBits);
}

}  // namespace platform

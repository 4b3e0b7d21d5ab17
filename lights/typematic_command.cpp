/*
 * Sends the two bytes that set the keyboard's repeat rate, polling the controller's status before
 * and after each write; the bounded polls turn a busy or absent controller into a false result
 * instead of an endless wait.
 */
#include "lights/typematic_command.h"

#include "platform/machine/machine.h"

namespace lights {

namespace {

constexpr uint16_t kDataPort = 0x60;
constexpr uint16_t kStatusPort = 0x64;
constexpr uint8_t kOutputFull = 0x01;
constexpr uint8_t kInputFull = 0x02;
constexpr uint8_t kAcknowledge = 0xFA;
constexpr uint8_t kSetTypematic = 0xF3;
constexpr uint8_t kShortestDelayFastestRate = 0x00;
constexpr int kPollLimit = 65536;

// Polls the status port until (status & mask) == wanted; false after kPollLimit reads.
bool PollStatus(platform::Machine& m, uint8_t mask, uint8_t wanted) {
  for (int i = 0; i < kPollLimit; ++i) {
    if ((m.In(kStatusPort) & mask) == wanted) return true;
  }
  return false;
}

}  // namespace

bool SendKeyboardByte(uint8_t value) {
  auto& m = platform::TheMachine();
  if (!PollStatus(m, kInputFull, 0)) return false;
  m.Out(kDataPort, value);
  if (!PollStatus(m, kInputFull, 0)) return false;
  // Bit 0 shows that a byte is waiting; reading port 60h earlier could miss the reply.
  if (!PollStatus(m, kOutputFull, kOutputFull)) return false;
  return m.In(kDataPort) == kAcknowledge;
}

void SetFastestRepeat() {
  (void)SendKeyboardByte(kSetTypematic);
  (void)SendKeyboardByte(kShortestDelayFastestRate);
}

}  // namespace lights

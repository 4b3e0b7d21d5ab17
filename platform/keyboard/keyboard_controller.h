#pragma once
// The AT keyboard controller as a program meets it: status port 64h (bit 0
// a reply waits in port 60h, bit 1 the controller still holds the last byte
// written) and data port 60h (a byte written goes to the keyboard; a read
// takes the keyboard's reply).
//
// KeyboardController is the exchange without I/O: a byte written is taken
// at once (bit 1 never stays set) and answered at once. The keyboard
// understands the typematic command F3h and its parameter byte, both
// acknowledged with FAh when the keyboard behind it took the rate; any other
// byte, or a rate the keyboard could not take, is answered with FEh (resend).
//
//   F3h -> FAh, then 00h -> the rate 250 ms delay / 33 ms period is set -> FAh

#include <cstdint>
#include <functional>

namespace platform {

class Machine;

// The typematic parameter byte: bits 5-6 the delay code, bits 0-4 the rate code.
struct TypematicRate {
  uint16_t delay_ms;   // before the first repeat: 250, 500, 750 or 1000
  uint16_t period_ms;  // between repeats: 33 (30 per second) to 500 (2 per second)
};

// Delay (code + 1) * 250 ms; period (8 + A) * 2^B * 4.17 ms where A is
// bits 0-2 and B bits 3-4 of the rate code. 00h: 250 ms and 33 ms.
constexpr TypematicRate DecodeTypematic(uint8_t parameter) {
  const uint32_t a = parameter & 0x07u;
  const uint32_t b = (parameter >> 3) & 0x03u;
  const uint32_t period_us = (8 + a) * (1u << b) * 4167u;
  return {static_cast<uint16_t>(((parameter >> 5) & 0x03u) * 250u + 250u),
          static_cast<uint16_t>((period_us + 500u) / 1000u)};
}

class KeyboardController {
 public:
  static constexpr uint8_t kOutputFull = 0x01;
  static constexpr uint8_t kInputFull = 0x02;
  static constexpr uint8_t kSetTypematic = 0xF3;
  static constexpr uint8_t kAcknowledge = 0xFA;
  static constexpr uint8_t kResend = 0xFE;

  // `set_rate` makes a rate real; false when the keyboard could not take it.
  using RateSetter = std::function<bool(TypematicRate)>;
  explicit KeyboardController(RateSetter set_rate) : set_rate_(std::move(set_rate)) {}

  uint8_t ReadStatus() const { return reply_waiting_ ? kOutputFull : 0; }
  uint8_t ReadData();
  void WriteData(uint8_t value);

 private:
  void Reply(uint8_t value) {
    reply_ = value;
    reply_waiting_ = true;
  }

  RateSetter set_rate_;
  bool parameter_next_ = false;  // F3h came: the next byte is its parameter
  bool reply_waiting_ = false;
  uint8_t reply_ = 0;
};

// Claims ports 60h and 64h on machines with an AT keyboard controller (all
// but the XT profiles, whose unclaimed ports read FFh, so that an exchange
// times out as on an XT). On the host the rate goes to the keyboard that
// ConnectKeyboardLights() reached; simulated keyboards take any rate.
void InstallKeyboardController(Machine& machine);

}  // namespace platform

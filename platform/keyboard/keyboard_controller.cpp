/*
 * Runs the port 60h exchange: F3h arms parameter_next_, and the byte after it goes to the setter
 * as a rate. Each write leaves one reply, replacing any unread one, which port 64h reports until
 * port 60h is read.
 */
#include "platform/keyboard/keyboard_controller.h"

#include <memory>

#include "platform/keyboard/keyboard_lights.h"
#include "platform/machine/machine.h"

namespace platform {

namespace {

constexpr uint16_t kDataPort = 0x60;
constexpr uint16_t kStatusPort = 0x64;

}  // namespace

uint8_t KeyboardController::ReadData() {
  // Only the flag clears; reading again returns the same byte.
  reply_waiting_ = false;
  return reply_;
}

void KeyboardController::WriteData(uint8_t value) {
  // Tested before the command, so F3h as a parameter sets 1000 ms delay and 183 ms period.
  if (parameter_next_) {
    parameter_next_ = false;
    Reply(set_rate_ && set_rate_(DecodeTypematic(value)) ? kAcknowledge : kResend);
    return;
  }
  if (value == kSetTypematic) {
    parameter_next_ = true;
    Reply(kAcknowledge);
    return;
  }
  Reply(kResend);
}

void InstallKeyboardController(Machine& machine) {
  if (!machine.Profile().keyboard.at_controller) return;  // a PC/XT keyboard interface
  KeyboardController::RateSetter setter;
  if (machine.IsHost()) {
    setter = SetConnectedKeyboardRate;
  } else {
    setter = [](TypematicRate) { return true; };
  }
  // The port handlers' copies share this state and keep it alive after the return.
  auto controller = std::make_shared<KeyboardController>(std::move(setter));
  machine.SetPort(
      kDataPort, [controller](Machine&, uint16_t) { return controller->ReadData(); },
      [controller](Machine&, uint16_t, uint8_t v) { controller->WriteData(v); });
  machine.SetPort(
      kStatusPort, [controller](Machine&, uint16_t) { return controller->ReadStatus(); }, nullptr);
}

}  // namespace platform

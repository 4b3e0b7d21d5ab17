#pragma once
// A keyboard whose lock states, lights and repeat rate can be reached from
// this process (keyboard_lights.cpp chooses one). Lock states travel in the
// form of the BIOS flag byte's lock bits (platform::bda::keyflags).

#include <cstdint>
#include <memory>
#include <string>

#include "platform/keyboard/keyboard_controller.h"

namespace platform {

class LockKeyboard {
 public:
  virtual ~LockKeyboard() = default;
  virtual uint8_t ReadLocks() = 0;
  virtual void WriteLocks(uint8_t lock_bits) = 0;
  // Shows the lights without changing the lock states where the keyboard
  // can; otherwise changes the lock states.
  virtual void ShowLights(uint8_t lock_bits) = 0;
  // The lights show the lock states again.
  virtual void LightsFollowLocks() = 0;
  virtual bool SetRate(TypematicRate rate) = 0;
  // True when Write/LightsFollowLocks may run inside a signal handler.
  virtual bool SignalSafe() const = 0;
};

// Null when standard input is no Linux virtual console.
std::unique_ptr<LockKeyboard> OpenConsoleKeyboard();
// The X server's keyboard; null when DISPLAY is unset or names no reachable
// server with XKB, or when libX11 cannot be loaded (then said in `why_not`).
struct X11KeyboardOpening {
  std::unique_ptr<LockKeyboard> keyboard;
  std::string why_not;
};
X11KeyboardOpening OpenX11Keyboard();

}  // namespace platform

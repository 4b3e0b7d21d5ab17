// The Linux virtual console's keyboard: lock flags and lights through the
// console ioctls on standard input. Every call here is a plain ioctl, safe
// inside a signal handler.

#include <linux/kd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "platform/keyboard/keyboard_lock_backend.h"
#include "platform/machine/bios_data_area.h"

namespace platform {

namespace {

using namespace bda::keyflags;

// flag byte bit   console flag / light bit
struct LockMapping {
  uint8_t flag_bit;
  unsigned console_bit;
};
constexpr LockMapping kLockMappings[] = {
    {kCapsLock,   K_CAPSLOCK},
    {kNumLock,    K_NUMLOCK},
    {kScrollLock, K_SCROLLLOCK},
};
static_assert(K_CAPSLOCK == LED_CAP && K_NUMLOCK == LED_NUM && K_SCROLLLOCK == LED_SCR);

constexpr unsigned kAllLocks = K_CAPSLOCK | K_NUMLOCK | K_SCROLLLOCK;
constexpr unsigned long kLightsFollowFlags = 0xFF;  // any value above 7

unsigned ToConsole(uint8_t lock_bits) {
  unsigned bits = 0;
  for (const auto& m : kLockMappings) {
    if (lock_bits & m.flag_bit) bits |= m.console_bit;
  }
  return bits;
}

uint8_t FromConsole(unsigned bits) {
  uint8_t lock_bits = 0;
  for (const auto& m : kLockMappings) {
    if (bits & m.console_bit) lock_bits |= m.flag_bit;
  }
  return lock_bits;
}

class ConsoleKeyboard final : public LockKeyboard {
 public:
  uint8_t ReadLocks() override {
    char flags = 0;
    if (ioctl(STDIN_FILENO, KDGKBLED, &flags) != 0) return 0;
    return FromConsole(static_cast<unsigned char>(flags));
  }

  void WriteLocks(uint8_t lock_bits) override {
    // The upper nibble holds the console's default flags: kept as they are.
    char flags = 0;
    if (ioctl(STDIN_FILENO, KDGKBLED, &flags) != 0) return;
    const unsigned kept = static_cast<unsigned char>(flags) & ~kAllLocks;
    ioctl(STDIN_FILENO, KDSKBLED, static_cast<unsigned long>(kept | ToConsole(lock_bits)));
  }

  void ShowLights(uint8_t lock_bits) override {
    ioctl(STDIN_FILENO, KDSETLED, static_cast<unsigned long>(ToConsole(lock_bits)));
  }

  void LightsFollowLocks() override { ioctl(STDIN_FILENO, KDSETLED, kLightsFollowFlags); }

  bool SetRate(TypematicRate rate) override {
    kbd_repeat repeat{};
    repeat.delay = rate.delay_ms;
    repeat.period = rate.period_ms;
    return ioctl(STDIN_FILENO, KDKBDREP, &repeat) == 0;
  }

  bool SignalSafe() const override { return true; }
};

}  // namespace

std::unique_ptr<LockKeyboard> OpenConsoleKeyboard() {
  if (isatty(STDIN_FILENO) != 1) return nullptr;
  char type = 0;
  if (ioctl(STDIN_FILENO, KDGKBTYPE, &type) != 0) return nullptr;
  return std::make_unique<ConsoleKeyboard>();
}

}  // namespace platform

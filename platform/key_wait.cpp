/*
 * Blocks until one key arrives. A terminal is polled through KeyWaiting and TakeKey, while other
 * input is read a byte at a time and mapped by KeyFromInputByte.
 */
#include "platform/key_wait.h"

#include <unistd.h>

#include <cerrno>

#include "platform/clock.h"
#include "platform/keyboard.h"

namespace platform {

uint16_t KeyFromInputByte(uint8_t byte) {
  // byte   key        BIOS form
  switch (byte) {
    case '\r':
    case '\n':
      return 0x1C0D;  // Enter
    case 0x1B:
      return 0x011B;  // Esc
    case 0x08:
    case 0x7F:
      return 0x0E08;  // Backspace
    case '\t':
      return 0x0F09;  // Tab
    default:
      return byte;
  }
}

std::optional<uint16_t> WaitKey() {
  if (::isatty(STDIN_FILENO) == 1) {
    for (;;) {
      if (KeyWaiting()) {
        if (auto key = TakeKey()) return key;
      }
      SleepMs(10);
    }
  }
  uint8_t byte = 0;
  for (;;) {
    const ssize_t n = ::read(STDIN_FILENO, &byte, 1);
    if (n == 1) return KeyFromInputByte(byte);
    // A signal that interrupts the read is not the end of the input, so the read is tried again.
    if (n < 0 && errno == EINTR) continue;
    return std::nullopt;
  }
}

}  // namespace platform

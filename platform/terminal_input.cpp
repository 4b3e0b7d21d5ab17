#include "platform/terminal_input.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/terminal_modes.h"

namespace platform {

namespace {

// Waits up to `wait_ms` for standard input to become readable (or to end).
bool InputReady(uint32_t wait_ms) {
  pollfd p{STDIN_FILENO, POLLIN, 0};
  for (;;) {
    const int n = poll(&p, 1, static_cast<int>(wait_ms));
    if (n >= 0) return n > 0;
    if (errno != EINTR) return true;  // let read() report the failure
  }
}

}  // namespace

InputReader::InputReader() : kind_(TakeRawInput() ? InputKind::Terminal : InputKind::Stream) {}

bool InputReader::ReadAvailable(std::vector<KeyStroke>& out) {
  uint8_t buffer[256];
  ssize_t n;
  do {
    n = read(STDIN_FILENO, buffer, sizeof buffer);
  } while (n < 0 && errno == EINTR);
  if (n <= 0) {
    decoder_.Timeout(out);
    ended_ = true;
    return false;
  }
  for (ssize_t i = 0; i < n; ++i) decoder_.Push(buffer[i], out);
  return true;
}

bool InputReader::Read(uint32_t wait_ms, std::vector<KeyStroke>& out) {
  if (ended_) return false;
  if (!InputReady(wait_ms)) return true;
  if (!ReadAvailable(out)) return false;
  // The rest of an escape sequence follows at once; a lone ESC is the Esc key.
  while (decoder_.Pending()) {
    if (!InputReady(kEscDelayMs)) {
      decoder_.Timeout(out);
      break;
    }
    if (!ReadAvailable(out)) return false;
  }
  return true;
}

}  // namespace platform

#include "platform/terminal/terminal_input.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/terminal/terminal_modes.h"

namespace platform {

void ReturnToTerminalInput(const std::vector<std::string>& keys) {
  if (!InputIsTerminal()) return;
  for (const std::string& key : keys) {
    if (std::any_of(key.begin(), key.end(), [](char c) { return IsTerminalSpecialCharacter(static_cast<uint8_t>(c)); })) {
      continue;
    }
    for (char c : key) {
      if (ioctl(STDIN_FILENO, TIOCSTI, &c) != 0) return;
    }
  }
}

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

InputReader::InputReader()
    : kind_(InputIsTerminal() ? InputKind::Terminal : InputKind::Stream), raw_(TakeRawInput()) {}

void InputReader::HandBytesTo(size_t first, const std::vector<KeyStroke>& out, std::vector<std::string>& bytes) {
  for (size_t i = first; i < out.size(); ++i) {
    bytes.push_back(i == first ? std::move(pending_bytes_) : std::string());
  }
  if (out.size() > first) pending_bytes_.clear();
}

bool InputReader::ReadAvailable(std::vector<KeyStroke>& out, std::vector<std::string>& bytes) {
  uint8_t buffer[256];
  ssize_t n;
  do {
    n = read(STDIN_FILENO, buffer, sizeof buffer);
  } while (n < 0 && errno == EINTR);
  if (n <= 0) {
    const size_t first = out.size();
    decoder_.Timeout(out);
    HandBytesTo(first, out, bytes);
    ended_ = true;
    return false;
  }
  for (ssize_t i = 0; i < n; ++i) {
    const size_t first = out.size();
    pending_bytes_.push_back(static_cast<char>(buffer[i]));
    if (kind_ == InputKind::Stream) {
      PushStreamByte(buffer[i], out);
    } else {
      decoder_.Push(buffer[i], out);
    }
    HandBytesTo(first, out, bytes);
  }
  return true;
}

// Text piped in ends its lines with LF (or CR LF); each line end is one
// Enter, as a terminal in raw mode sends CR for the Enter key.
void InputReader::PushStreamByte(uint8_t byte, std::vector<KeyStroke>& out) {
  const bool was_after_cr = after_cr_;
  after_cr_ = byte == '\r';
  if (byte == '\n') {
    if (was_after_cr) return;
    byte = '\r';
  }
  decoder_.Push(byte, out);
}

bool InputReader::Read(uint32_t wait_ms, std::vector<KeyStroke>& out, std::vector<std::string>& bytes) {
  if (ended_) return false;
  if (kind_ == InputKind::Terminal && !raw_ && !(raw_ = TakeRawInput())) {
    poll(nullptr, 0, static_cast<int>(wait_ms));  // in the background: no keys for us yet
    return true;
  }
  if (!InputReady(wait_ms)) return true;
  if (!ReadAvailable(out, bytes)) return false;
  // The rest of an escape sequence follows at once; a lone ESC is the Esc key.
  while (decoder_.Pending()) {
    if (!InputReady(kEscDelayMs)) {
      const size_t first = out.size();
      decoder_.Timeout(out);
      HandBytesTo(first, out, bytes);
      break;
    }
    if (!ReadAvailable(out, bytes)) return false;
  }
  return true;
}

}  // namespace platform

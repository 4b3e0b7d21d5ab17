#include "platform/terminal/terminal_input.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/dos/environment_number.h"
#include "platform/terminal/terminal_modes.h"

namespace platform {

void ReturnToTerminalInput(const std::vector<std::string>& keys) {
  if (!InputIsTerminal() || keys.empty()) return;
  // Inserted with the echo off: the line discipline would show the keys
  // now, before the shell's prompt; the next program shows them itself.
  termios cooked{};
  const bool quiet = tcgetattr(STDIN_FILENO, &cooked) == 0;
  if (quiet) {
    termios no_echo = cooked;
    no_echo.c_lflag &= static_cast<tcflag_t>(~(ECHO | ECHONL));
    tcsetattr(STDIN_FILENO, TCSANOW, &no_echo);
  }
  for (const std::string& key : keys) {
    if (std::any_of(key.begin(), key.end(), [](char c) { return IsTerminalSpecialCharacter(static_cast<uint8_t>(c)); })) {
      continue;
    }
    bool inserted = true;
    for (char c : key) {
      if (ioctl(STDIN_FILENO, TIOCSTI, &c) != 0) {
        inserted = false;
        break;
      }
    }
    if (!inserted) break;
  }
  if (quiet) tcsetattr(STDIN_FILENO, TCSANOW, &cooked);
}

uint32_t EscDelayMs() {
  static const auto delay =
      static_cast<uint32_t>(EnvironmentNumber("ESCDELAY", kDefaultEscDelayMs, 0, kLongestEscDelayMs));
  return delay;
}

namespace {

// A program started in the background looks again this often whether it
// has come to the foreground.
constexpr uint32_t kBackgroundRetryMs = 250;

enum class Wakes { End, Ignored };

// Waits up to `wait_ms` for standard input to become readable (or to end).
// With Wakes::End a resize or a continue after a stop ends the wait early,
// without input, so that the caller redraws.
bool InputReady(uint32_t wait_ms, Wakes wakes) {
  pollfd p[2] = {{STDIN_FILENO, POLLIN, 0}, {wakes == Wakes::End ? WakeDescriptor() : -1, POLLIN, 0}};
  for (;;) {
    const int n = poll(p, 2, static_cast<int>(std::min<uint32_t>(wait_ms, INT32_MAX)));
    if (n < 0 && errno == EINTR) {
      if (wakes == Wakes::End) return false;  // the wake's byte may follow the signal: looked at next time
      continue;
    }
    if (n < 0) return true;  // let read() report the failure
    if (p[1].revents != 0) DrainWakes();
    return (p[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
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
  TakeBackInForeground();
  if (kind_ == InputKind::Terminal && !raw_ && !(raw_ = TakeRawInput())) {
    // In the background: no keys for us yet; a continue in the foreground wakes.
    pollfd wake{WakeDescriptor(), POLLIN, 0};
    if (poll(&wake, 1, static_cast<int>(std::min(wait_ms, kBackgroundRetryMs))) > 0) DrainWakes();
    return true;
  }
  if (!InputReady(wait_ms, Wakes::End)) return true;
  if (!ReadAvailable(out, bytes)) return false;
  // The rest of an escape sequence follows within the Esc delay; a lone ESC
  // is the Esc key.
  while (decoder_.Pending()) {
    if (!InputReady(EscDelayMs(), Wakes::Ignored)) {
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

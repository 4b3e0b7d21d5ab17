#include "platform/keyboard.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>

#include "platform/clock.h"
#include "platform/exit.h"

// Key test on the terminal of standard input. The first test switches the
// terminal to key-at-a-time input without echo (a key must count without
// Enter); every exit path puts the terminal back. A test polls the terminal
// at most every kPollIntervalUs, so a walker may ask before every entry at no
// cost; a key once seen stays waiting until it is taken.
namespace platform {

namespace {

constexpr uint64_t kPollIntervalUs = 2000;

struct TerminalInput {
  bool checked = false;
  bool is_terminal = false;
  bool key_seen = false;
  uint64_t last_poll_us = 0;
};

TerminalInput& Input() {
  static TerminalInput input;
  return input;
}

termios saved_mode{};

void RestoreTerminal() { tcsetattr(STDIN_FILENO, TCSANOW, &saved_mode); }

void RestoreAndReraise(int signal_number) {
  RestoreTerminal();
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

bool PrepareTerminal() {
  TerminalInput& in = Input();
  if (in.checked) return in.is_terminal;
  in.checked = true;
  if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &saved_mode) != 0) return false;
  termios keys = saved_mode;
  keys.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  keys.c_cc[VMIN] = 0;
  keys.c_cc[VTIME] = 0;
  if (tcsetattr(STDIN_FILENO, TCSANOW, &keys) != 0) return false;
  AddCleanup(RestoreTerminal);
  for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) std::signal(s, RestoreAndReraise);
  in.is_terminal = true;
  return true;
}

}  // namespace

bool KeyWaiting() {
  TerminalInput& in = Input();
  if (in.key_seen) return true;
  if (!PrepareTerminal()) return false;
  uint64_t now = MonotonicMicros();
  if (in.last_poll_us != 0 && now - in.last_poll_us < kPollIntervalUs) return false;
  in.last_poll_us = now;
  pollfd p{STDIN_FILENO, POLLIN, 0};
  in.key_seen = poll(&p, 1, 0) > 0 && (p.revents & POLLIN) != 0;
  return in.key_seen;
}

std::optional<uint16_t> TakeKey() {
  if (!KeyWaiting()) return std::nullopt;
  Input().key_seen = false;
  // One read takes the key with the rest of its escape sequence, if any.
  unsigned char bytes[32];
  ssize_t got = read(STDIN_FILENO, bytes, sizeof bytes);
  if (got <= 0) return std::nullopt;
  return static_cast<uint16_t>(bytes[0]);
}

}  // namespace platform

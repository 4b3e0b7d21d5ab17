#include "platform/terminal/terminal_modes.h"

#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "platform/dos/write_all.h"
#include "platform/process/exit.h"

namespace platform {

namespace {

// Everything a signal handler touches is fixed-size and set before the
// handlers are installed, so restoring is async-signal-safe.
constexpr size_t kMaxSequence = 128;
constexpr size_t kMaxHeldNotices = 4096;
struct SavedTerminal {
  termios original_input{};
  termios raw_input{};
  volatile sig_atomic_t input_taken = 0;
  char enter[kMaxSequence] = {};
  size_t enter_length = 0;
  char leave[kMaxSequence] = {};
  size_t leave_length = 0;
  volatile sig_atomic_t screen_taken = 0;
  volatile sig_atomic_t redraw_requested = 0;
  volatile sig_atomic_t colours_written = 0;
  volatile sig_atomic_t colour_resets = 0;
  bool handlers_installed = false;
  char held_notices[kMaxHeldNotices] = {};
  volatile sig_atomic_t held_length = 0;  // set after the bytes, so a handler sees whole notices
};
SavedTerminal saved;

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

void GiveBack() {
  if (saved.screen_taken) WriteAll(STDOUT_FILENO, {saved.leave, saved.leave_length});
  if (saved.input_taken) tcsetattr(STDIN_FILENO, TCSANOW, &saved.original_input);
  if (saved.held_length > 0) {
    WriteAll(STDERR_FILENO, {saved.held_notices, static_cast<size_t>(saved.held_length)});
    saved.held_length = 0;
  }
}

// CAN ends a sequence that the signal may have cut short; then the colours.
void ResetColours() {
  static constexpr char kReset[] = "\x18\x1b[0m";
  if (saved.colours_written && !saved.screen_taken) WriteAll(STDOUT_FILENO, {kReset, sizeof kReset - 1});
  saved.colour_resets = saved.colour_resets + 1;
}

void TakeBack() {
  if (saved.input_taken) tcsetattr(STDIN_FILENO, TCSANOW, &saved.raw_input);
  if (saved.screen_taken) WriteAll(STDOUT_FILENO, {saved.enter, saved.enter_length});
  saved.redraw_requested = 1;
}

// Sends the signal again with its default action. A signal is blocked while
// its handler runs, so it is unblocked first: the default action (ending or
// stopping the process) happens right here.
void RaiseWithDefaultAction(int signal_number) {
  std::signal(signal_number, SIG_DFL);
  sigset_t just_this;
  sigemptyset(&just_this);
  sigaddset(&just_this, signal_number);
  sigprocmask(SIG_UNBLOCK, &just_this, nullptr);
  raise(signal_number);
}

void OnEndingSignal(int signal_number) {
  ResetColours();
  GiveBack();
  RaiseWithDefaultAction(signal_number);
}

void OnStop(int) {
  const int saved_errno = errno;
  ResetColours();
  GiveBack();
  RaiseWithDefaultAction(SIGTSTP);
  // Continued; returning restores the mask that blocks SIGTSTP in here.
  std::signal(SIGTSTP, OnStop);
  TakeBack();
  errno = saved_errno;
}

void OnResize(int) { saved.redraw_requested = 1; }

void InstallHandlers() {
  if (saved.handlers_installed) return;
  saved.handlers_installed = true;
  for (int s : kEndingSignals) {
    // A signal that the parent set to be ignored stays ignored.
    struct sigaction old{};
    sigaction(s, nullptr, &old);
    if (old.sa_handler == SIG_IGN) continue;
    std::signal(s, OnEndingSignal);
  }
  std::signal(SIGTSTP, OnStop);
  std::signal(SIGWINCH, OnResize);
  AddCleanup(RestoreTerminal);
  std::atexit(RestoreTerminal);
}

void Copy(std::string_view text, char* into, size_t& length) {
  length = std::min(text.size(), kMaxSequence);
  std::memcpy(into, text.data(), length);
}

}  // namespace

bool InputIsTerminal() { return isatty(STDIN_FILENO) == 1; }

bool IsTerminalSpecialCharacter(uint8_t byte) {
  termios now{};
  if (tcgetattr(STDIN_FILENO, &now) != 0) return false;
  constexpr int kSpecial[] = {VINTR, VQUIT, VERASE, VKILL, VEOF, VEOL, VEOL2, VSTART,
                              VSTOP, VSUSP, VREPRINT, VWERASE, VLNEXT, VDISCARD};
  return std::any_of(std::begin(kSpecial), std::end(kSpecial), [&](int index) {
    return now.c_cc[index] != _POSIX_VDISABLE && now.c_cc[index] == byte;
  });
}

bool TakeRawInput() {
  if (saved.input_taken) return true;
  if (!InputIsTerminal() || tcgetpgrp(STDIN_FILENO) != getpgrp()) return false;
  if (tcgetattr(STDIN_FILENO, &saved.original_input) != 0) return false;
  saved.raw_input = saved.original_input;
  saved.raw_input.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | IEXTEN));
  saved.raw_input.c_iflag &= static_cast<tcflag_t>(~(IXON | ICRNL | INLCR | IGNCR | ISTRIP));
  saved.raw_input.c_cc[VMIN] = 1;
  saved.raw_input.c_cc[VTIME] = 0;
  InstallHandlers();
  if (tcsetattr(STDIN_FILENO, TCSANOW, &saved.raw_input) != 0) return false;
  saved.input_taken = 1;
  return true;
}

void TakeScreen(std::string_view enter, std::string_view leave) {
  Copy(enter, saved.enter, saved.enter_length);
  Copy(leave, saved.leave, saved.leave_length);
  InstallHandlers();
  saved.screen_taken = 1;
  WriteAll(STDOUT_FILENO, {saved.enter, saved.enter_length});
}

void ResetColoursOnSignal() {
  if (saved.colours_written) return;
  saved.colours_written = 1;
  InstallHandlers();
}

unsigned ColourResets() { return static_cast<unsigned>(saved.colour_resets); }

void RestoreTerminal() {
  GiveBack();
  saved.screen_taken = 0;
  saved.input_taken = 0;
}

bool HoldNoticeWhileScreenTaken(std::string_view line) {
  if (!saved.screen_taken || isatty(STDERR_FILENO) != 1) return false;
  const auto held = static_cast<size_t>(saved.held_length);
  // Whole lines only: one that no longer fits is left out, never cut.
  if (line.size() + 1 <= kMaxHeldNotices - held) {
    std::memcpy(saved.held_notices + held, line.data(), line.size());
    saved.held_notices[held + line.size()] = '\n';
    saved.held_length = static_cast<sig_atomic_t>(held + line.size() + 1);
  }
  return true;
}

bool TakeRedrawRequest() {
  if (!saved.redraw_requested) return false;
  saved.redraw_requested = 0;
  return true;
}

}  // namespace platform

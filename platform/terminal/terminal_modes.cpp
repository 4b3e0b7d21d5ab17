#include "platform/terminal/terminal_modes.h"

#include <fcntl.h>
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

// A state of the terminal, as the bytes that enter and leave it.
struct TakenState {
  char enter[kMaxSequence] = {};
  size_t enter_length = 0;
  char leave[kMaxSequence] = {};
  size_t leave_length = 0;
  volatile sig_atomic_t taken = 0;

  void Enter() const {
    if (taken) WriteAll(STDOUT_FILENO, {enter, enter_length});
  }
  void Leave() const {
    if (taken) WriteAll(STDOUT_FILENO, {leave, leave_length});
  }
};

struct SavedTerminal {
  termios original_input{};
  termios raw_input{};
  volatile sig_atomic_t input_taken = 0;
  TakenState screen;   // the full screen's
  TakenState console;  // the console's own change (a cursor shape)
  volatile sig_atomic_t redraw_requested = 0;
  volatile sig_atomic_t given_back = 0;      // stopped by Ctrl-Z, the terminal given back
  volatile sig_atomic_t resumed = 0;         // continued after a stop, not yet told
  volatile sig_atomic_t take_back_due = 0;   // continued in the background: taken back in the foreground
  int wake[2] = {-1, -1};                    // a byte in it ends a wait for input
  volatile sig_atomic_t colours_written = 0;
  volatile sig_atomic_t colour_resets = 0;
  bool handlers_installed = false;
  char held_notices[kMaxHeldNotices] = {};
  volatile sig_atomic_t held_length = 0;  // set after the bytes, so a handler sees whole notices
};
SavedTerminal saved;

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Ends a wait for input at once (async-signal-safe).
void Wake() {
  if (saved.wake[1] >= 0) {
    const char byte = 1;
    (void)!write(saved.wake[1], &byte, 1);
  }
}

void GiveBack() {
  saved.console.Leave();
  saved.screen.Leave();
  if (saved.input_taken) tcsetattr(STDIN_FILENO, TCSANOW, &saved.original_input);
  if (saved.held_length > 0) {
    WriteAll(STDERR_FILENO, {saved.held_notices, static_cast<size_t>(saved.held_length)});
    saved.held_length = 0;
  }
}

// CAN ends a sequence that the signal may have cut short; then the colours.
void ResetColours() {
  static constexpr char kReset[] = "\x18\x1b[0m";
  if (saved.colours_written && !saved.screen.taken) WriteAll(STDOUT_FILENO, {kReset, sizeof kReset - 1});
  saved.colour_resets = saved.colour_resets + 1;
}

// True when the program is in its terminal's foreground, where it may set
// the modes and write without being stopped for it (SIGTTOU).
bool InForeground() {
  const int fd = isatty(STDIN_FILENO) == 1 ? STDIN_FILENO : STDOUT_FILENO;
  const pid_t foreground = tcgetpgrp(fd);
  return foreground < 0 || foreground == getpgrp();
}

// Takes the terminal again after a stop. A stop that the program did not
// see (SIGSTOP) gave nothing back: that happens first, so that entering
// saves the user's settings again and not the program's own.
void TakeBack() {
  saved.take_back_due = 0;
  if (!saved.given_back) GiveBack();
  saved.given_back = 0;
  if (saved.input_taken) tcsetattr(STDIN_FILENO, TCSANOW, &saved.raw_input);
  saved.screen.Enter();
  saved.console.Enter();
  saved.redraw_requested = 1;
  saved.resumed = 1;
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
  saved.given_back = 1;
  RaiseWithDefaultAction(SIGTSTP);
  // Continued: OnContinue took the terminal back, or waits for the
  // foreground. A process group without a shell to continue it (orphaned)
  // is not stopped at all: then the terminal is taken back here. Returning
  // restores the mask that blocks SIGTSTP in here.
  std::signal(SIGTSTP, OnStop);
  if (saved.given_back && !saved.take_back_due && InForeground()) TakeBack();
  errno = saved_errno;
}

// After Ctrl-Z and fg, and after SIGSTOP and SIGCONT, which no program can
// see coming: the shell has put its own modes on the terminal meanwhile and
// written over the picture. The modes are taken back at once when the
// program is in the foreground, else once it gets there (TakeBackInForeground).
void OnContinue(int) {
  const int saved_errno = errno;
  if (InForeground()) {
    TakeBack();
  } else {
    saved.take_back_due = 1;
  }
  Wake();
  errno = saved_errno;
}

void OnResize(int) {
  saved.redraw_requested = 1;
  Wake();
}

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
  if (pipe2(saved.wake, O_CLOEXEC | O_NONBLOCK) != 0) saved.wake[0] = saved.wake[1] = -1;
  std::signal(SIGTSTP, OnStop);
  std::signal(SIGCONT, OnContinue);
  std::signal(SIGWINCH, OnResize);
  AddCleanup(RestoreTerminal);
  std::atexit(RestoreTerminal);
}

void Copy(std::string_view text, char* into, size_t& length) {
  length = std::min(text.size(), kMaxSequence);
  std::memcpy(into, text.data(), length);
}

// The signals whose handlers read the saved sequences, held off while
// they change.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (int s : kEndingSignals) sigaddset(&held, s);
    sigaddset(&held, SIGTSTP);
    sigaddset(&held, SIGCONT);
    pthread_sigmask(SIG_BLOCK, &held, &before_);
  }
  ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t before_;
};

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

namespace {

void Take(TakenState& state, std::string_view enter, std::string_view leave) {
  InstallHandlers();
  {
    const SignalsHeld held;
    Copy(enter, state.enter, state.enter_length);
    Copy(leave, state.leave, state.leave_length);
    state.taken = 1;
  }
  state.Enter();
}

}  // namespace

void TakeScreen(std::string_view enter, std::string_view leave) { Take(saved.screen, enter, leave); }

void TakeConsoleModes(std::string_view enter, std::string_view leave) { Take(saved.console, enter, leave); }

void TakeBackInForeground() {
  if (!saved.take_back_due || !InForeground()) return;
  const SignalsHeld held;
  if (saved.take_back_due) TakeBack();
}

int WakeDescriptor() { return saved.wake[0]; }

void DrainWakes() {
  if (saved.wake[0] < 0) return;
  char bytes[64];
  while (read(saved.wake[0], bytes, sizeof bytes) > 0) {
  }
}

void ResetColoursOnSignal() {
  if (saved.colours_written) return;
  saved.colours_written = 1;
  InstallHandlers();
}

unsigned ColourResets() { return static_cast<unsigned>(saved.colour_resets); }

void RestoreTerminal() {
  const SignalsHeld held;
  GiveBack();
  saved.screen.taken = 0;
  saved.console.taken = 0;
  saved.input_taken = 0;
}

bool HoldNoticeWhileScreenTaken(std::string_view line) {
  if (!saved.screen.taken || isatty(STDERR_FILENO) != 1) return false;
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

bool TakeResumeNotice() {
  if (!saved.resumed) return false;
  saved.resumed = 0;
  return true;
}

}  // namespace platform

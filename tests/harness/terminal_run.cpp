/*
 * Runs a program on a pseudo-terminal and feeds its output to a libvterm emulator, so that a test
 * can read the screen it would have drawn. Output is read from the terminal and parsed in Pump,
 * which the waiting methods call in a loop; the screen queries show the state as of the last Pump
 * and read nothing themselves. A test therefore waits for a text, a condition or the exit first
 * and looks at rows, colours or the cursor afterwards. Rows and columns count from 1 in the
 * queries, while libvterm counts from 0.
 */
#include "tests/harness/terminal_run.h"

#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>

#include "platform/dos/cp437.h"
#include "tests/support/program_run.h"

namespace harness {

namespace {

// ANSI colour number (red = 1, blue = 4) back to the PC's (blue = 1, red = 4).
constexpr std::array<uint8_t, 8> kPcOfAnsiColor = {0, 4, 2, 6, 1, 5, 3, 7};

using Clock = std::chrono::steady_clock;

// Clamped at 0 because poll takes a negative timeout as "wait forever". Less than a whole
// millisecond left also counts as 0.
int MillisLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// Palette index of a cell colour; `fallback` for the terminal's default colour.
int PaletteIndex(const VTermColor& c, int fallback) {
  if (VTERM_COLOR_IS_INDEXED(&c)) return c.indexed.idx;
  return fallback;
}

}  // namespace

std::string ProgramPath(std::string_view name) { return support::Utility(std::string(name)); }

int TerminalRun::OnTermProp(int prop, void* value, void* props) {
  auto* p = static_cast<TerminalProps*>(props);
  const auto* v = static_cast<const VTermValue*>(value);
  switch (prop) {
    case VTERM_PROP_ALTSCREEN: p->alternate_screen = v->boolean; break;
    case VTERM_PROP_CURSORVISIBLE: p->cursor_visible = v->boolean; break;
    case VTERM_PROP_CURSORSHAPE: p->cursor_shape = v->number; break;
    default: break;
  }
  return 1;
}

TerminalRun::TerminalRun(const std::string& program, const std::vector<std::string>& arguments,
                         TerminalOptions options)
    : rows_(options.rows), columns_(options.columns) {
  vterm_ = vterm_new(rows_, columns_);
  vterm_set_utf8(vterm_, 1);
  screen_ = vterm_obtain_screen(vterm_);
  vterm_screen_enable_altscreen(screen_, 1);
  // libvterm keeps the pointer to this table, so it has to outlive the constructor. All runs share
  // it; the props_ pointer passed along tells them apart. It is registered before the reset so
  // that the initial cursor properties arrive in props_ too.
  static VTermScreenCallbacks callbacks{};
  callbacks.settermprop = [](VTermProp prop, VTermValue* value, void* props) {
    return OnTermProp(prop, value, props);
  };
  vterm_screen_set_callbacks(screen_, &callbacks, &props_);
  vterm_screen_reset(screen_, 1);

  support::RunOptions run;
  run.locale = "C.UTF-8";
  run.colour = true;
  run.term = "xterm-256color";
  run.environment = std::move(options.environment);
  home_ = std::make_unique<support::RunHome>(run);
  const std::vector<std::string> environment = support::RunEnvironment(run, home_->Path());
  // The size is set as the terminal is created, so the program's first size query already agrees
  // with the emulator.
  winsize size{};
  size.ws_row = options.rows;
  size.ws_col = options.columns;
  child_ = forkpty(&master_, nullptr, nullptr, &size);
  if (child_ == 0) support::ExecProgram(program, arguments, "", environment, run);
  if (child_ < 0) closed_ = true;
}

// A status of 0 or more means WaitForExit has already reaped the child, and its process number may
// belong to another process by now. Otherwise the child is killed and then waited for, which
// leaves no zombie.
TerminalRun::~TerminalRun() {
  if (child_ > 0 && exit_status_ < 0) {
    kill(child_, SIGKILL);
    waitpid(child_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
  vterm_free(vterm_);
}

void TerminalRun::Send(std::string_view bytes) {
  while (!bytes.empty() && master_ >= 0) {
    const ssize_t n = write(master_, bytes.data(), bytes.size());
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

void TerminalRun::Signal(int signal_number) {
  if (child_ > 0) kill(child_, signal_number);
}

// Queries such as a request for the cursor position make the emulator queue an answer, which a
// program may be waiting for as input.
void TerminalRun::WriteBackReplies() {
  char reply[256];
  size_t n;
  while ((n = vterm_output_read(vterm_, reply, sizeof reply)) > 0) Send(std::string_view(reply, n));
}

// False means that no more output can be expected; a quiet timeout or an interrupted poll still
// gives true. One call reads at most 4096 bytes.
bool TerminalRun::Pump(int timeout_ms) {
  if (closed_) return false;
  pollfd p{master_, POLLIN, 0};
  const int ready = poll(&p, 1, timeout_ms);
  if (ready <= 0) return ready == 0 || errno == EINTR;
  char buffer[4096];
  const ssize_t n = read(master_, buffer, sizeof buffer);
  if (n <= 0) {
    closed_ = true;  // EIO: every process on the terminal's side is gone
    return false;
  }
  output_.append(buffer, static_cast<size_t>(n));
  vterm_input_write(vterm_, buffer, static_cast<size_t>(n));
  vterm_screen_flush_damage(screen_);
  WriteBackReplies();
  return true;
}

// The condition is tested before the first Pump, so something already on the screen succeeds even
// with a timeout of 0. With 120 ms left and no output, the polls last about 50, 50 and 20 ms.
bool TerminalRun::WaitUntil(const std::function<bool()>& condition, int timeout_ms) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    if (condition()) return true;
    if (MillisLeft(deadline) == 0 || !Pump(std::min(MillisLeft(deadline), 50))) return condition();
  }
}

bool TerminalRun::WaitForText(std::string_view text, int timeout_ms) {
  return WaitUntil([&] { return Text().find(text) != std::string::npos; }, timeout_ms);
}

void TerminalRun::Resize(uint16_t columns, uint16_t rows) {
  columns_ = columns;
  rows_ = rows;
  vterm_set_size(vterm_, rows, columns);
  winsize size{};
  size.ws_row = rows;
  size.ws_col = columns;
  // The kernel signals SIGWINCH to the terminal's foreground processes when the size changes.
  ioctl(master_, TIOCSWINSZ, &size);
}

// Gives -1 on timeout. The status is kept because a child can be reaped only once, and pumping
// between checks stops the program from blocking on a full terminal buffer.
int TerminalRun::WaitForExit(int timeout_ms) {
  if (exit_status_ >= 0) return exit_status_;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  while (MillisLeft(deadline) > 0) {
    Pump(std::min(MillisLeft(deadline), 50));
    int status = 0;
    const pid_t done = waitpid(child_, &status, WNOHANG);
    if (done == child_) {
      // Output written just before the exit may still be unread. Pump returns true on a quiet 20
      // ms as well, so this ends when the terminal closes, not at the first pause.
      while (Pump(20)) {
      }
      // Death by a signal is reported the way a shell does it: SIGKILL (9) gives 137.
      exit_status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      return exit_status_;
    }
  }
  return -1;
}

std::string TerminalRun::Row(int row) const {
  std::string text;
  for (int column = 0; column < columns_; ++column) {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column}, &cell);
    if (cell.chars[0] == 0) {
      text += ' ';
    } else {
      for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i]; ++i) platform::AppendUtf8(text, cell.chars[i]);
    }
  }
  return text;
}

std::string TerminalRun::Text() const {
  std::string text;
  for (int row = 1; row <= rows_; ++row) {
    std::string line = Row(row);
    // On a blank row the search gives npos, and npos + 1 wraps to 0, so the whole line is erased.
    line.erase(line.find_last_not_of(' ') + 1);
    text += line;
    if (row < rows_) text += '\n';
  }
  return text;
}

// Builds a PC text attribute: foreground in bits 0-3, background in bits 4-6, blink or a bright
// background in bit 7. ANSI yellow (3) on blue (4) becomes 6 and 1, so 0x16; bright yellow (11)
// keeps its bit 8 and gives 0x1E. Default colours read as 0x07.
uint8_t TerminalRun::Attribute(int column, int row) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
  const int fg = PaletteIndex(cell.fg, 7);
  const int bg = PaletteIndex(cell.bg, 0);
  uint8_t attribute = static_cast<uint8_t>(kPcOfAnsiColor[fg & 7] | (fg & 8));
  attribute |= static_cast<uint8_t>(kPcOfAnsiColor[bg & 7] << 4);
  if (cell.attrs.blink || (bg & 8)) attribute |= 0x80;
  return attribute;
}

bool TerminalRun::Underlined(int column, int row) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
  return cell.attrs.underline != VTERM_UNDERLINE_OFF;
}

bool TerminalRun::Bold(int column, int row) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
  return cell.attrs.bold != 0;
}

bool TerminalRun::Reversed(int column, int row) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
  return cell.attrs.reverse != 0;
}

std::pair<int, int> TerminalRun::CursorPosition() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &pos);
  return {pos.col + 1, pos.row + 1};
}

// The master side reports the line settings that the program changes on its own side. Line input
// and echo must both be on; a failed query counts as not cooked.
bool TerminalRun::TerminalCooked() const {
  termios t{};
  if (tcgetattr(master_, &t) != 0) return false;
  return (t.c_lflag & ICANON) && (t.c_lflag & ECHO);
}

}  // namespace harness

#include "platform/terminal/terminal_session.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "platform/dos/io_failure.h"
#include "platform/machine/clock.h"
#include "platform/machine/exit.h"
#include "platform/machine/machine.h"
#include "platform/machine/text_screen.h"
#include "platform/terminal/console.h"
#include "platform/terminal/console_charset.h"
#include "platform/terminal/terminal_modes.h"
#include "platform/terminal/terminal_renderer.h"
#include "platform/terminal/terminal_size.h"

namespace platform {

namespace {

// CAN ends a sequence that a signal may have cut short; then colours
// reset, cursor shown, autowrap on (the cursor shape follows).
constexpr std::string_view kResetScreen = "\x18\x1b[0m\x1b[?25h\x1b[?7h";
constexpr std::string_view kClearScreen = "\x1b[H\x1b[2J";
constexpr std::string_view kNoAutowrap = "\x1b[?7l";
// xterm: Alt and Meta send ESC before the key, as other terminals do, so
// that Alt+letter arrives; the user's own setting is saved and put back.
constexpr std::string_view kAltSettingSaved = "\x1b[?1036;1039s";
constexpr std::string_view kAltSendsEscape = "\x1b[?1036;1039h";
constexpr std::string_view kAltRestored = "\x1b[?1036;1039r";

struct Session {
  bool active = false;
  bool lines_at_exit = false;  // ScreenPlace::Lines: the picture becomes text lines at exit
  bool unseen = false;  // the terminal was too small for a program that goes on without its picture
  ScreenPlace place = ScreenPlace::Alternate;
  TerminalDialect dialect;
  TerminalRenderer renderer;
};

Session& TheSession() {
  static Session session;
  return session;
}

void WriteOut(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;  // a resize signal while writing
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

// Without an alternate screen (the Linux console) the picture is cleared
// at the end instead, so the user's shell comes back on an empty screen.
std::string_view EnterAlternate(const TerminalDialect& d) { return d.linux_console ? "" : "\x1b[?1049h"; }
std::string_view LeaveAlternate(const TerminalDialect& d) { return d.linux_console ? kClearScreen : "\x1b[?1049l"; }

std::string LeaveSequence(ScreenPlace place, const TerminalDialect& d) {
  std::string leave(kResetScreen);
  leave += d.DefaultCursor();
  leave += kAltRestored;
  if (place == ScreenPlace::Alternate) leave += LeaveAlternate(d);
  return leave;
}

// "80x24": columns by rows.
std::string Size(unsigned columns, unsigned rows) { return std::to_string(columns) + "x" + std::to_string(rows); }

void FinalRefresh() {
  RefreshScreen();
  TheSession().active = false;
}


// The rows that the program wrote, as stream text: row 1 down to the
// cursor's row, without the cursor's row when the cursor stands at its start.
void WritePictureAsLines() {
  const ScreenPicture picture = CapturePicture(TheMachine());
  uint16_t last_row = picture.cursor.row;
  if (picture.cursor.column == 0 && last_row > 0) --last_row;
  for (uint16_t row = 0; row <= last_row && row < picture.rows; ++row) {
    std::string line;
    for (uint16_t col = 0; col < picture.columns; ++col) {
      const auto ch = static_cast<char>(picture.cells[static_cast<size_t>(row) * picture.columns + col] & 0xFF);
      line.push_back(ch == '\0' ? ' ' : ch);
    }
    line.erase(line.find_last_not_of(' ') + 1);
    ConsoleWriteGlyphs(line);
    ConsoleWriteLine("");
  }
  ConsoleFlush();
}

}  // namespace

FullScreenStart BeginFullScreen(ScreenPlace place, SmallTerminal small) {
  Session& s = TheSession();
  if (s.active) return FullScreenStart::Shown;
  if (s.lines_at_exit) return FullScreenStart::NoTerminal;
  if (place == ScreenPlace::Lines) {
    s.lines_at_exit = true;
    AddCleanup(WritePictureAsLines);
    return FullScreenStart::NoTerminal;
  }
  if (s.unseen) return FullScreenStart::NoTerminal;
  const auto size = QueryTerminalSize();
  const char* term = std::getenv("TERM");
  if (!size || (term && std::string_view(term) == "dumb")) return FullScreenStart::NoTerminal;
  const TextScreenLayout layout = CurrentTextLayout(TheMachine());
  // The classic 80x24 terminal is enough: the renderer shows the rows that
  // fit, so a 25-row screen loses its last row and a simulated 43- or
  // 50-row screen shows its top, rather than refusing to run at all.
  const uint16_t rows_needed = std::min<uint16_t>(layout.rows, 24);
  if (size->columns < layout.columns || size->rows < rows_needed) {
    const std::string program(ProgramName());
    const std::string has = Size(size->columns, size->rows);
    const std::string needed = Size(layout.columns, rows_needed);
    if (small == SmallTerminal::DrawUnseen) {
      ConsoleNotice(program + ": the screen (" + needed + ") is not shown: this terminal is only " + has);
      s.unseen = true;
      return FullScreenStart::NoTerminal;
    }
    ConsoleNotice(program + ": needs a terminal of at least " + needed + "; this one is " + has);
    Exit(1);
  }
  s.dialect = TerminalDialect::FromTerm(term);
  std::string enter;
  if (place == ScreenPlace::Alternate) enter += EnterAlternate(s.dialect);
  enter += kNoAutowrap;
  enter += kAltSettingSaved;
  enter += kAltSendsEscape;
  TakeScreen(enter, LeaveSequence(place, s.dialect));
  TakeRawInput();
  s.place = place;
  s.active = true;
  s.renderer = TerminalRenderer(s.dialect, &LocaleCharset());
  SetBeforeWaitHook(RefreshScreen);
  AddCleanup(FinalRefresh);
  std::atexit(FinalRefresh);
  RefreshScreen();
  return FullScreenStart::Shown;
}

void MoveToNormalScreen() {
  Session& s = TheSession();
  if (!s.active || s.place == ScreenPlace::Normal) return;
  s.place = ScreenPlace::Normal;
  // Sent again after a stop as well, when the Alt setting was put back.
  std::string enter(LeaveAlternate(s.dialect));
  enter += kNoAutowrap;
  enter += kAltSendsEscape;
  TakeScreen(enter, LeaveSequence(ScreenPlace::Normal, s.dialect));
  s.renderer.Invalidate();
  RefreshScreen();
}

void RefreshScreen() {
  Session& s = TheSession();
  if (!s.active) return;
  if (TakeRedrawRequest()) s.renderer.Invalidate();
  const auto size = QueryTerminalSize();
  if (!size) return;
  WriteOut(s.renderer.Update(CapturePicture(TheMachine()), size->columns, size->rows));
}

void EndFullScreen() {
  if (!TheSession().active) return;
  FinalRefresh();
  RestoreTerminal();
}

}  // namespace platform

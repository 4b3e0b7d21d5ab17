#include "platform/terminal/terminal_session.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/io_failure.h"
#include "platform/dos/write_all.h"
#include "platform/machine/machine.h"
#include "platform/machine/text_screen.h"
#include "platform/process/exit.h"
#include "platform/terminal/console.h"
#include "platform/terminal/console_charset.h"
#include "platform/terminal/terminal_capabilities.h"
#include "platform/terminal/terminal_input.h"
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
  uint16_t lines_written = 0;  // Lines: the rows above this one went out already
  std::vector<bool> rows_in_place;  // Lines: rows drawn at their place on the terminal
  std::optional<FullScreenStart> unseen;  // decided at the start: drawn, never shown, and why
  uint16_t view_top = 0;                    // zero-based picture row at the terminal's top
  uint16_t window_first = 1, window_last = 0;  // zero-based rows to keep in view, first > last for none
  ScreenPlace place = ScreenPlace::Alternate;
  TerminalDialect dialect;
  TerminalRenderer renderer;
};

Session& TheSession() {
  static Session session;
  return session;
}

// The picture's bytes to the terminal; a failed write drops the rest, unreported.
void WriteOut(const std::string& bytes) { WriteAll(STDOUT_FILENO, bytes); }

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


// A terminal that cannot place the cursor (TERM=dumb) shows no picture.
bool DumbTerminal() { return !OutputTerminalCapabilities().cursor_control; }

// True when a terminal of `size` can show the text screen: at least its
// columns and 24 of its rows.
bool ShowsTextScreen(TerminalSize size) {
  const TextScreenLayout layout = CurrentTextLayout(TheMachine());
  // The classic 80x24 terminal is enough: the renderer shows the rows that
  // fit, so a 25-row screen loses its last row and a simulated 43- or
  // 50-row screen shows its top, rather than refusing to run at all.
  return size.columns >= layout.columns && size.rows >= std::min<uint16_t>(layout.rows, 24);
}

// The terminal's size when it can show the text screen (TERM=dumb cannot
// place the cursor).
std::optional<TerminalSize> ScreenTerminalSize() {
  const auto size = QueryTerminalSize();
  if (!size || DumbTerminal() || !ShowsTextScreen(*size)) return std::nullopt;
  return size;
}

uint16_t CellAt(const ScreenPicture& picture, uint16_t row, uint16_t column) {
  return picture.cells[static_cast<size_t>(row) * picture.columns + column];
}

// An empty cell (0) shows as a blank.
bool BlankCell(uint16_t cell) {
  const auto ch = static_cast<uint8_t>(cell & 0xFF);
  return ch == 0 || ch == ' ';
}

// Columns up to the last cell that is not a blank, from `first_column` on.
uint16_t UsedColumns(const ScreenPicture& picture, uint16_t row, uint16_t first_column = 0) {
  uint16_t end = picture.columns;
  while (end > first_column && BlankCell(CellAt(picture, row, static_cast<uint16_t>(end - 1)))) --end;
  return end;
}

// One row as a text line, each cell its glyph. With `colours` each run of
// an attribute other than 07h (the terminal's own colours) goes out in its
// colour, where the console shows colours. A row wider than `fit_columns`
// (when not 0: a terminal narrower than the screen) loses as many of its
// leading blanks as it must to fit, so that text at the row's right end (a
// panel at column 60) is not wrapped; a row that still does not fit wraps.
void WriteRowAsLine(const ScreenPicture& picture, uint16_t row, bool colours, uint16_t fit_columns = 0) {
  const uint16_t used = UsedColumns(picture, row);
  uint16_t first = 0;
  if (fit_columns > 0) {
    while (first < used && used - first > fit_columns && BlankCell(CellAt(picture, row, first))) ++first;
  }
  std::string run;
  int run_attribute = -1;
  auto flush_run = [&] {
    if (run.empty()) return;
    if (colours && run_attribute != 0x07) {
      ConsoleSetAttr(static_cast<uint8_t>(run_attribute));
    } else {
      ConsoleResetAttr();
    }
    ConsoleWriteGlyphs(run);
    run.clear();
  };
  for (uint16_t col = first; col < used; ++col) {
    const uint16_t cell = CellAt(picture, row, col);
    const int attribute = colours ? cell >> 8 : 0x07;
    if (attribute != run_attribute) {
      flush_run();
      run_attribute = attribute;
    }
    run.push_back(static_cast<char>(cell & 0xFF));
  }
  flush_run();
  ConsoleResetAttr();
  ConsoleWriteLine("");
}

bool RowInPlace(const Session& s, uint16_t row) { return row < s.rows_in_place.size() && s.rows_in_place[row]; }

// Rows from the first not yet written to the cursor's row (without it when
// the cursor stands at its start), as lines; `trim` drops the empty rows at
// the end (where only a cursor move went, not text).
void WriteLinesSoFar(const ScreenPicture& picture, bool trim) {
  Session& s = TheSession();
  uint16_t end = std::min<uint16_t>(static_cast<uint16_t>(picture.cursor.row + (picture.cursor.column > 0 ? 1 : 0)),
                                    picture.rows);
  auto blank = [&](uint16_t row) { return RowInPlace(s, row) || UsedColumns(picture, row) == 0; };
  while (trim && end > s.lines_written && blank(static_cast<uint16_t>(end - 1))) --end;
  const bool colours = ConsoleIsTerminal();  // the console leaves colours out where they are not shown
  const auto size = QueryTerminalSize();
  const uint16_t fit_columns = size && size->columns < picture.columns ? size->columns : 0;
  for (uint16_t row = s.lines_written; row < end; ++row) {
    if (!RowInPlace(s, row)) WriteRowAsLine(picture, row, colours, fit_columns);
  }
  s.lines_written = std::max(s.lines_written, end);
  ConsoleFlush();
}

void WritePictureAsLines() { WriteLinesSoFar(CapturePicture(TheMachine()), true); }

ColourUse colour_use = ColourUse::Decoration;

bool PictureColoursShown() {
  return OutputTerminalCapabilities().colours && (colour_use == ColourUse::Content || !NoColorRequested());
}

}  // namespace

FullScreenStart BeginFullScreen(ScreenPlace place, SmallTerminal small, ColourUse colours, KeyUse keys) {
  Session& s = TheSession();
  if (s.active) return FullScreenStart::Shown;
  if (s.unseen) return *s.unseen;
  if (s.lines_at_exit) return FullScreenStart::NoTerminal;
  colour_use = colours;
  const auto size = QueryTerminalSize();
  const bool no_terminal = !size || DumbTerminal() || (keys == KeyUse::Terminal && !InputIsTerminal());
  if (no_terminal && place != ScreenPlace::Lines && small == SmallTerminal::Ends) {
    // A terminal that reports 0x0 (a serial console) is a terminal all the
    // same: the user needs to hear that, not that output is redirected.
    const bool size_unknown = !size && ConsoleIsTerminal() && !DumbTerminal();
    s.unseen = size_unknown ? FullScreenStart::SizeUnknown : FullScreenStart::NoTerminal;
  }
  const bool lines = place == ScreenPlace::Lines;
  const bool shows_screen = !lines && !no_terminal && ShowsTextScreen(*size);
  if (lines || (small == SmallTerminal::PrintLines && !shows_screen)) {
    s.lines_at_exit = true;
    AddCleanup(WritePictureAsLines);
    return FullScreenStart::NoTerminal;
  }
  if (no_terminal) return s.unseen.value_or(FullScreenStart::NoTerminal);
  if (!shows_screen) {
    const TextScreenLayout layout = CurrentTextLayout(TheMachine());
    ConsoleNotice(std::string(ProgramName()) + ": needs a terminal of at least " +
                  Size(layout.columns, std::min<uint16_t>(layout.rows, 24)) + "; this one is " +
                  Size(size->columns, size->rows));
    Exit(1);
  }
  s.dialect = TerminalDialect::FromTerm(std::getenv("TERM"));
  // Read now, while a notice about a wrong value still reaches the user's
  // screen.
  (void)EscDelayMs();
  std::string enter;
  if (place == ScreenPlace::Alternate) enter += EnterAlternate(s.dialect);
  enter += kNoAutowrap;
  enter += kAltSettingSaved;
  enter += kAltSendsEscape;
  TakeScreen(enter, LeaveSequence(place, s.dialect));
  TakeRawInput();
  s.place = place;
  s.active = true;
  s.renderer = TerminalRenderer(s.dialect, &LocaleCharset(), PictureColoursShown());
  AddCleanup(FinalRefresh);
  std::atexit(FinalRefresh);
  RefreshScreen();
  return FullScreenStart::Shown;
}

bool FullScreenShown() { return TheSession().active; }

void MoveToNormalScreen() {
  Session& s = TheSession();
  if (!s.active || s.place == ScreenPlace::Normal) return;
  const auto size = QueryTerminalSize();
  const ScreenPicture picture = CapturePicture(TheMachine());
  const uint16_t rows_that_stay = static_cast<uint16_t>(picture.cursor.row + 1);
  if (size && (size->columns < picture.columns || size->rows < rows_that_stay)) {
    // A terminal made smaller meanwhile cannot show what is to stay: the
    // user's screen comes back, and the picture is written there as lines
    // at the end, wrapped and scrolled by the terminal, the shell's prompt
    // below them.
    s.active = false;
    RestoreTerminal();
    s.lines_at_exit = true;
    s.lines_written = 0;
    AddCleanup(WritePictureAsLines);
    return;
  }
  s.place = ScreenPlace::Normal;
  // Sent again after a stop as well, when the Alt setting was put back.
  std::string enter(LeaveAlternate(s.dialect));
  enter += kNoAutowrap;
  enter += kAltSendsEscape;
  TakeScreen(enter, LeaveSequence(ScreenPlace::Normal, s.dialect));
  s.renderer.Invalidate();
  RefreshScreen();
}

namespace {

// The first picture row that the terminal shows: where it was, moved as
// little as it must for the active window's rows.
uint16_t ViewTop(const Session& s, uint16_t picture_rows, uint16_t terminal_rows) {
  if (picture_rows <= terminal_rows || s.window_first > s.window_last) return 0;
  uint16_t top = s.view_top;
  if (s.window_last >= top + terminal_rows) top = static_cast<uint16_t>(s.window_last - terminal_rows + 1);
  if (s.window_first < top || s.window_last - s.window_first >= terminal_rows) top = s.window_first;
  return std::min<uint16_t>(top, static_cast<uint16_t>(picture_rows - terminal_rows));
}

}  // namespace

void KeepRowsInView(uint8_t first_row, uint8_t last_row) {
  Session& s = TheSession();
  if (first_row == 0 || last_row < first_row) {
    s.window_first = 1;
    s.window_last = 0;
  } else {
    s.window_first = static_cast<uint16_t>(first_row - 1);
    s.window_last = static_cast<uint16_t>(last_row - 1);
  }
  // Moved at once, so that a window opened inside another keeps the view
  // that the outer one needed.
  const auto size = QueryTerminalSize();
  if (s.active && size) s.view_top = ViewTop(s, CurrentTextLayout(TheMachine()).rows, size->rows);
}

void RefreshScreen() {
  Session& s = TheSession();
  if (!s.active) return;
  TakeBackInForeground();
  if (TakeRedrawRequest()) s.renderer.Invalidate();
  const auto size = QueryTerminalSize();
  if (!size) return;
  const ScreenPicture picture = CapturePicture(TheMachine());
  s.view_top = ViewTop(s, picture.rows, size->rows);
  WriteOut(s.renderer.Update(picture, size->columns, size->rows, s.view_top));
}

void EndFullScreen() {
  if (!TheSession().active) return;
  FinalRefresh();
  RestoreTerminal();
}

void PrintScreenAsText() {
  const ScreenPicture picture = CapturePicture(TheMachine());
  uint16_t end = picture.rows;
  while (end > 0 && UsedColumns(picture, static_cast<uint16_t>(end - 1)) == 0) --end;
  for (uint16_t row = 0; row < end; ++row) WriteRowAsLine(picture, row, false);
  ConsoleFlush();
}

void DrawRowsInPlace(uint8_t first_row, uint8_t last_row, uint8_t first_column, const std::function<void()>& draw) {
  Session& s = TheSession();
  const auto size = s.lines_at_exit ? ScreenTerminalSize() : std::nullopt;
  if (!size || first_row == 0 || first_column == 0 || first_row > last_row) {
    draw();
    return;
  }
  WriteLinesSoFar(CapturePicture(TheMachine()), false);
  draw();
  ScreenPicture picture = CapturePicture(TheMachine());
  // The renderer draws the cells that differ from what it takes to be
  // shown: a picture equal to this one outside the rows' cells.
  picture.cursor.visible = false;
  ScreenPicture shown = picture;
  const auto last = std::min<uint16_t>(last_row, picture.rows);
  s.rows_in_place.resize(picture.rows, false);
  for (uint16_t row = static_cast<uint16_t>(first_row - 1); row < last; ++row) {
    s.rows_in_place[row] = true;
    const uint16_t used = UsedColumns(picture, row, static_cast<uint16_t>(first_column - 1));
    for (uint16_t col = static_cast<uint16_t>(first_column - 1); col < used; ++col) {
      shown.cells[static_cast<size_t>(row) * picture.columns + col] ^= 1;
    }
  }
  TerminalRenderer renderer(TerminalDialect::FromTerm(std::getenv("TERM")), &LocaleCharset(), PictureColoursShown());
  (void)renderer.Update(shown, size->columns, size->rows);
  // Saved and restored around the drawing: the cursor, and with it the
  // place where the shell's prompt will come.
  WriteOut("\x1b" "7" + renderer.Update(picture, size->columns, size->rows) + "\x1b" "8\x1b[?25h");
}

}  // namespace platform

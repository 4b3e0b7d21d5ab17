/*
 * Shows the machine's text screen on the terminal, on its alternate or its normal screen. One
 * static Session holds whether the screen is taken, its place and the renderer; until
 * BeginFullScreen has taken it, RefreshScreen and MoveToNormalScreen do nothing. A refresh
 * captures the machine's picture and writes out the bytes the renderer returns for the terminal's
 * current size. At exit a last refresh runs and ends the session.
 */
#include "platform/terminal_session.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "platform/exit.h"
#include "platform/machine.h"
#include "platform/terminal_modes.h"
#include "platform/terminal_renderer.h"
#include "platform/terminal_size.h"
#include "platform/video_bios.h"

namespace platform {

namespace {

// CAN ends a sequence that a signal may have cut short; then colours
// reset, default cursor shape, cursor shown, autowrap on.
constexpr std::string_view kResetScreen = "\x18\x1b[0m\x1b[0 q\x1b[?25h\x1b[?7h";
constexpr std::string_view kEnterAlternate = "\x1b[?1049h";
constexpr std::string_view kLeaveAlternate = "\x1b[?1049l";
constexpr std::string_view kNoAutowrap = "\x1b[?7l";

struct Session {
  bool active = false;
  ScreenPlace place = ScreenPlace::Alternate;
  TerminalRenderer renderer;
};

Session& TheSession() {
  static Session session;
  return session;
}

void WriteOut(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    // write may take only part of the bytes; the next round starts at the first one left.
    const ssize_t n = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

std::string LeaveSequence(ScreenPlace place) {
  std::string leave(kResetScreen);
  if (place == ScreenPlace::Alternate) leave += kLeaveAlternate;
  return leave;
}

void FinalRefresh() {
  RefreshScreen();
  // This function is registered twice, as a cleanup and with atexit; with active cleared, a second
  // run draws nothing.
  TheSession().active = false;
}

}  // namespace

FullScreenStart BeginFullScreen(ScreenPlace place) {
  Session& s = TheSession();
  if (s.active) return FullScreenStart::Shown;
  const auto size = QueryTerminalSize();
  const char* term = std::getenv("TERM");
  if (!size || (term && std::string_view(term) == "dumb")) return FullScreenStart::NoTerminal;
  const TextScreenLayout layout = CurrentTextLayout(TheMachine());
  // Tested before the screen is taken: a terminal of 80 by 24 is refused for an 80 by 25 layout
  // while its picture is still untouched.
  if (size->columns < layout.columns || size->rows < layout.rows) {
    std::fprintf(stderr,
                 "This program needs a terminal of at least %u columns and %u rows; this one has %u columns and %u rows.\n",
                 layout.columns, layout.rows, size->columns, size->rows);
    Exit(1);
  }
  std::string enter;
  if (place == ScreenPlace::Alternate) enter += kEnterAlternate;
  enter += kNoAutowrap;
  TakeScreen(enter, LeaveSequence(place));
  TakeRawInput();
  s.place = place;
  // Must be set before the RefreshScreen below, which returns at once while it is false.
  s.active = true;
  s.renderer.Invalidate();
  AddCleanup(FinalRefresh);
  std::atexit(FinalRefresh);
  RefreshScreen();
  return FullScreenStart::Shown;
}

void MoveToNormalScreen() {
  Session& s = TheSession();
  if (!s.active || s.place == ScreenPlace::Normal) return;
  s.place = ScreenPlace::Normal;
  // The new leave sequence has no kLeaveAlternate, since the alternate screen is already left
  // here.
  TakeScreen(std::string(kLeaveAlternate) + std::string(kNoAutowrap), LeaveSequence(ScreenPlace::Normal));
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

bool FullScreenActive() { return TheSession().active; }

}  // namespace platform

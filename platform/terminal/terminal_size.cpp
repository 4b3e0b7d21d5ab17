/*
 * Asks the system for the window size of standard output and turns the answer, or its absence,
 * into a text screen geometry.
 */
#include "platform/terminal/terminal_size.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>

namespace platform {

std::optional<TerminalSize> QueryTerminalSize() {
  winsize ws{};
  // A terminal may report zero columns or rows; that counts as no size.
  if (!isatty(STDOUT_FILENO) || ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) {
    return std::nullopt;
  }
  return TerminalSize{ws.ws_col, ws.ws_row};
}

TerminalSize HostScreenSize() {
  const auto size = QueryTerminalSize();
  if (!size) return {80, 25};
  return {std::clamp<uint16_t>(size->columns, 80, 200), std::clamp<uint16_t>(size->rows, 25, 100)};
}

}  // namespace platform

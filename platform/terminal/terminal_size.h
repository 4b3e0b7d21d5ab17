#pragma once
// Size of the terminal that standard output is bound to.

#include <cstdint>
#include <optional>

namespace platform {

struct TerminalSize {
  uint16_t columns;
  uint16_t rows;
};

// The terminal's size in cells; nullopt when standard output is no terminal.
std::optional<TerminalSize> QueryTerminalSize();

// The host's text screen geometry: the terminal's size limited to what a
// text screen can have (80 to 200 columns, 25 to 100 rows); 80x25 without a
// terminal. A terminal smaller than the screen is refused when a program goes
// full-screen (see terminal_session.h); a terminal of at least 24 rows shows
// the rows that fit.
TerminalSize HostScreenSize();

}  // namespace platform

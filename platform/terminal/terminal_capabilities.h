#pragma once
// What the terminal on standard output takes besides plain text, line ends,
// carriage returns and backspaces. The sequences themselves are the
// renderer's and the console's own (ANSI, terminal_renderer.h); what is
// asked here is only whether the terminal takes them at all:
//
//   TERM unset, empty or "dumb"       nothing: not a colour, not a cursor move
//   TERM with a terminfo entry        what the entry has: cursor addressing
//                                     (cup) for the full screen and the
//                                     console's screen control, colours
//                                     (setaf, or colors of 8 or more)
//   TERM without an entry             everything (tmux or screen names that
//                                     the machine's terminfo lacks), as do
//                                     all terminals in use
//
// Terminfo is read through libtinfo, loaded when first needed; where it
// cannot be loaded, a TERM of the third kind is assumed for every name but
// those of the first.

#include <optional>
#include <string_view>

namespace platform {

struct TerminalCapabilities {
  bool cursor_control = true;  // cursor addressing and clearing
  bool colours = true;         // SGR colours

  friend bool operator==(const TerminalCapabilities&, const TerminalCapabilities&) = default;
};

// What a terminfo entry says about the capabilities above.
struct TerminfoEntry {
  bool cursor_address = false;
  bool colours = false;
};

// The capabilities of a terminal named `term` (null when TERM is unset),
// whose terminfo entry is `entry` (nullopt when there is none).
TerminalCapabilities CapabilitiesOf(const char* term, const std::optional<TerminfoEntry>& entry);

// The entry of `term` in the machine's terminfo; nullopt without one (or
// without libtinfo).
std::optional<TerminfoEntry> LookUpTerminfo(const char* term);

// The capabilities of standard output's terminal, from TERM, found once.
const TerminalCapabilities& OutputTerminalCapabilities();

}  // namespace platform

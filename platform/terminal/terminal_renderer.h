#pragma once
// Shows a text screen on an ANSI terminal: code page 437 glyphs in the
// terminal's character set (UTF-8, or ASCII stand-ins where another set
// lacks them), PC attributes as SGR colours, the cursor as DECSCUSR shapes. Pure: a
// picture in, the escape sequences that bring the terminal there out.
//
// Only the cells that differ from the picture last shown are written; a run
// of changed cells costs one cursor move, and the colour is sent only when
// it changes. Example: one changed cell at column 10, row 3 in attribute 1Eh
// gives ESC[?25l ESC[3;10H ESC[0;93;44m then the glyph, then the cursor.
//
// An own small layer instead of terminfo: a PC text screen needs only
// cursor addressing, the 16 SGR colours, blink, underline, cursor
// visibility and shape, and the alternate screen. Those sequences are the
// same on every terminal in use (xterm and its kin, VTE, tmux, screen, the
// Linux console); DECSCUSR and the alternate screen are ignored where they
// are unknown. The key decoder likewise accepts every common variant of a
// key instead of the one that a terminfo entry names.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/console_charset.h"

namespace platform {

class Machine;

enum class CursorStyle { Block, Underline };

struct CursorView {
  bool visible = false;
  uint16_t column = 0;  // zero-based
  uint16_t row = 0;
  CursorStyle style = CursorStyle::Underline;
  friend bool operator==(const CursorView&, const CursorView&) = default;
};

struct ScreenPicture {
  uint16_t columns = 80;
  uint16_t rows = 25;
  bool monochrome = false;       // MDA attributes: underline, intensity, reverse
  bool blink = true;             // bit 7 blinks; else a bright background
  std::vector<uint16_t> cells;   // attribute << 8 | character, row by row
  CursorView cursor;
};

// The picture that the machine's video buffer and BIOS cursor make now.
ScreenPicture CapturePicture(const Machine& machine);

// The SGR sequence for a PC text attribute. Without `colours` (NO_COLOR)
// the attribute is told by intensity, reverse video, underline and blink
// alone: a bright foreground is bold, dark grey is faint, a light
// background (any on a colour screen, the MDA's reverse attribute on a
// monochrome one) is reverse video, a foreground equal to the background
// is concealed.
std::string SgrForAttribute(uint8_t attribute, bool monochrome, bool blink, bool colours = true);

// The few places where terminals differ, chosen from TERM.
struct TerminalDialect {
  // The Linux console has no alternate screen (leaving clears the screen
  // instead) and sets the cursor shape with ESC [ ? n c, not DECSCUSR.
  bool linux_console = false;

  static TerminalDialect FromTerm(const char* term);
  std::string_view BlockCursor() const { return linux_console ? "\x1b[?8c" : "\x1b[1 q"; }
  std::string_view UnderlineCursor() const { return linux_console ? "\x1b[?2c" : "\x1b[3 q"; }
  std::string_view DefaultCursor() const { return linux_console ? "\x1b[?0c" : "\x1b[0 q"; }
};

class TerminalRenderer {
 public:
  // `charset` outlives the renderer; by default UTF-8. Without `colours`
  // (NO_COLOR) attributes are shown as text styles (SgrForAttribute).
  explicit TerminalRenderer(TerminalDialect dialect = {}, const ConsoleCharset* charset = nullptr,
                            bool colours = true);
  // The sequences that turn the shown picture into `next`, clipped to a
  // terminal of `columns` x `rows` that shows the picture's rows from
  // `first_row` (zero-based) on; afterwards `next` counts as shown.
  std::string Update(const ScreenPicture& next, uint16_t columns, uint16_t rows, uint16_t first_row = 0);
  // The terminal's picture is unknown (cleared, resized): the next Update
  // clears it and draws every cell.
  void Invalidate() { valid_ = false; }

 private:
  TerminalDialect dialect_;
  const ConsoleCharset* charset_;
  bool colours_;
  ScreenPicture shown_;
  uint16_t first_row_ = 0;
  bool valid_ = false;
};

}  // namespace platform

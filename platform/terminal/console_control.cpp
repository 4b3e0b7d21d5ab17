#include "platform/terminal/console_control.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/dos/write_all.h"
#include "platform/machine/bios_data_area.h"
#include "platform/machine/machine.h"
#include "platform/terminal/console.h"
#include "platform/terminal/terminal_capabilities.h"
#include "platform/terminal/terminal_modes.h"
#include "platform/terminal/terminal_renderer.h"

namespace platform {

namespace {

// Control sequences bypass the code page conversion of ConsoleWrite, so the
// console's own buffer goes out first to keep the order.
void SendControl(const std::string& sequence) {
  if (!ConsoleControlsScreen()) return;
  ConsoleFlush();
  WriteAll(STDOUT_FILENO, sequence);  // a broken output shows at the next console write
}

}  // namespace

bool ConsoleControlsScreen() { return ConsoleIsTerminal() && OutputTerminalCapabilities().cursor_control; }

void ConsoleClearScreen() { SendControl("\x1b[H\x1b[2J"); }

void ConsoleClearToEndOfLine() { SendControl("\x1b[K"); }

void ConsoleCursorLeft(int columns) {
  if (columns > 0) SendControl("\x1b[" + std::to_string(columns) + "D");
}

void ConsoleSetCursorShape(uint8_t start_line, uint8_t end_line) {
  TheMachine().Memory().Write16(bda::kSegment, bda::kCursorShape,
                                static_cast<uint16_t>(start_line << 8 | end_line));
  if (!ConsoleControlsScreen()) return;
  const TerminalDialect dialect = TerminalDialect::FromTerm(std::getenv("TERM"));
  ConsoleFlush();
  // Blinking, as a PC cursor blinks; the terminal's own shape comes back on
  // every way back (signals too), and this one again after a stop.
  TakeConsoleModes(start_line >= 5 ? dialect.UnderlineCursor() : dialect.BlockCursor(), dialect.DefaultCursor());
}

}  // namespace platform

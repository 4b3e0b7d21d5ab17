#pragma once
// Plain console text (stream output) of the utilities that write lines:
// code page 437 bytes in; UTF-8 out when the locale is UTF-8, raw otherwise.
// Colour only on a terminal and never with NO_COLOR set.

#include <cstdint>
#include <string_view>

namespace platform {

void ConsoleWrite(std::string_view cp437_text);
void ConsoleWriteLine(std::string_view cp437_text);  // text + CR LF
void ConsoleFlush();

// True when standard output is a terminal.
bool ConsoleIsTerminal();

// Sets the PC text attribute for following output (ignored on a pipe or with NO_COLOR).
void ConsoleSetAttr(uint8_t attribute);

// Error stream notices (platform's own one-line notices, in UTF-8).
void ConsoleNotice(std::string_view utf8_line);

}  // namespace platform

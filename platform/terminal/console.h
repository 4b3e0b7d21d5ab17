#pragma once
// Plain console text (stream output) of the utilities that write lines:
// code page 437 bytes in; UTF-8 out when the locale is UTF-8, raw otherwise.
// Colour only on a terminal and never with NO_COLOR set.
//
// Text is written at once; an attribute change goes out with the next text.
// A failed write to standard output is an input/output failure: the program
// ends with a one-line report and the DOS error number as exit code
// (IoFailure). The exit cleanups restore the terminal's colours.

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

void ConsoleWrite(std::string_view cp437_text);
void ConsoleWriteLine(std::string_view cp437_text);  // text + CR LF
void ConsoleFlush();
// Every write goes out at once, unless output is held: a program that
// writes many short lines holds it and flushes at its own pace
// (ConsoleFlush); a full buffer goes out all the same. Releasing the hold
// flushes.
void ConsoleHoldOutput(bool hold);

// True when standard output is a terminal.
bool ConsoleIsTerminal();

// True when the user's locale (LC_ALL, LC_CTYPE, LANG) has the UTF-8
// character set: console text then goes out as UTF-8.
bool LocaleIsUtf8();

// Sets the PC text attribute for following output (ignored on a pipe or with NO_COLOR).
void ConsoleSetAttr(uint8_t attribute);
// Back to the terminal's own colours.
void ConsoleResetAttr();

// Error stream notices (platform's own one-line notices, in UTF-8).
void ConsoleNotice(std::string_view utf8_line);

// The bytes that reach the terminal for code page 437 text: its UTF-8 form
// when `utf8_locale`, else the text itself.
std::string ConsoleEncode(std::string_view cp437_text, bool utf8_locale);

// The SGR sequence for a PC text attribute: bits 0-3 foreground, 4-6
// background, 7 blink.
std::string SgrForAttribute(uint8_t attribute);

}  // namespace platform

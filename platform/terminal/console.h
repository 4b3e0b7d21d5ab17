#pragma once
// Plain console text (stream output) of the utilities that write lines.
//
// On a terminal: code page 437 text in the locale's character set (UTF-8,
// or another set with ASCII stand-ins, console_charset.h), lines ending in
// CR LF, colour unless NO_COLOR is set. On a pipe or a file: plain final
// lines ending in LF alone, no colour, no redraws (plain_lines.h): a line
// that the program redrew in place with CR or BS goes out once, as it
// stands at its end.
//
// In code page 437 text, CR, LF and BS move the cursor; every other byte is
// its glyph, control bytes included. Bytes from outside the program (names,
// lines of a text, headers) go through ConsoleWriteOutside, which shows
// them as visible characters (visible_text.h).
//
// Text is written at once; an attribute change goes out with the next text.
// A failed write to standard output is an input/output failure: the program
// ends with a one-line report and the DOS error number as exit code
// (IoFailure). The exit cleanups restore the terminal's colours.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/terminal/console_charset.h"

namespace platform {

void ConsoleWrite(std::string_view cp437_text);
void ConsoleWriteLine(std::string_view cp437_text);  // text + line end
// A name, a line of a text or a header, as the bytes came.
void ConsoleWriteOutside(std::string_view outside_bytes);
// A line of code page 437 text that ends with outside bytes, then the line
// end: "Reading   : " and a file name.
void ConsoleWriteNamedLine(std::string_view cp437_text, std::string_view outside_bytes);
// Bytes that are the program's result rather than text to show (an escape
// sequence asked for): off a terminal written as they are, on a terminal
// shown as outside bytes are, so that they cannot act on it.
void ConsoleWriteData(std::string_view bytes);
// Screen cells: every byte a code page 437 glyph, control bytes included (a
// picture's rows written as text).
void ConsoleWriteGlyphs(std::string_view cp437_cells);
// Everything written goes out; on a pipe the line still open goes out too
// (a question before its reply), unless output is held.
void ConsoleFlush();
// The reply to a question (the line left open before the program read
// standard input), as outside bytes: where the terminal's echo did not show
// it in the output (a pipe or a file, or input that is no terminal) it is
// written after the question, and the line ends either way, so that the
// transcript reads as the dialogue went.
void ConsoleWriteReply(std::string_view reply);
// Every write goes out at once, unless output is held: a program that
// writes many short lines holds it and flushes at its own pace
// (ConsoleFlush); a full buffer goes out all the same. Releasing the hold
// flushes.
void ConsoleHoldOutput(bool hold);

// True when standard output is a terminal.
bool ConsoleIsTerminal();

// True when the user asks for output without colours (NO_COLOR set and not empty).
bool NoColorRequested();

// True when the user's locale (LC_ALL, LC_CTYPE, LANG) has the UTF-8
// character set: console text then goes out as UTF-8.
bool LocaleIsUtf8();

// Sets the PC text attribute for following output (ignored on a pipe or with NO_COLOR).
void ConsoleSetAttr(uint8_t attribute);
// Back to the terminal's own colours.
void ConsoleResetAttr();

// One notice on the error stream (process/notice.h: the program's name in
// front, one line of at most 79 columns, outside bytes shown as visible
// characters in the locale's character set). `text` is what follows the
// program's name ("keyboard: no Linux console…"); a text that begins with
// the name already keeps it once. Its longest word (a path, most often)
// gives way in its middle when the line is too wide; a line about a file
// says which part is the name with Notice(name, message).
void ConsoleNotice(std::string_view text);

// The bytes that reach a terminal for code page 437 text in `charset`.
void AppendTerminalText(std::string& out, std::string_view cp437_text, const ConsoleCharset& charset);

// The SGR sequence for a PC text attribute: bits 0-3 foreground, 4-6
// background, 7 blink.
std::string SgrForAttribute(uint8_t attribute);

}  // namespace platform

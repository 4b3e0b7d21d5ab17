#pragma once
// The terminal's modes while a program runs, and their restoration on every
// exit path: Exit() and a normal return from main (through the cleanups and
// atexit), and SIGINT, SIGTERM, SIGHUP, SIGQUIT (the handler puts the
// terminal back and ends the process by the same signal). Ctrl-Z (SIGTSTP)
// puts the terminal back while stopped. SIGCONT, after Ctrl-Z or after a
// SIGSTOP that no program sees, takes it again (once the program is in the
// foreground: a job continued with bg waits for fg) and asks for a redraw,
// since the shell has set its own modes and written over the picture.
//
// Three things are taken and given back: the input line discipline (raw
// keys for terminal input), a screen state (the alternate screen, hidden
// autowrap, the cursor shape) and the console's own change (a line
// dialogue's cursor shape), the last two described by the bytes that enter
// and leave them.

#include <cstdint>
#include <string_view>

namespace platform {

// True when standard input is a terminal.
bool InputIsTerminal();

// True when `byte` is one of the special characters that standard input's
// terminal acts on in its present (cooked) mode: end of file, erase, kill,
// interrupt, flow control and the like.
bool IsTerminalSpecialCharacter(uint8_t byte);

// Raw key input on standard input (no line editing, no echo; Ctrl-C still
// interrupts). Returns false when standard input is no terminal or the
// program runs in the background of its terminal (changing the modes, or
// reading, would stop it there); the caller asks again later.
bool TakeRawInput();

// Sends `enter` now and registers `leave` to be sent on every exit path
// (and around a stop). Both are plain byte strings for standard output.
void TakeScreen(std::string_view enter, std::string_view leave);

// The console's change of the terminal (the cursor shape of a line
// dialogue): sends `enter` now and registers `leave` like TakeScreen's. A
// later call replaces both.
void TakeConsoleModes(std::string_view enter, std::string_view leave);

// For stream output in colour: one of those signals, or a stop, first puts
// the terminal's colours back, so that the shell does not go on in the last
// colour written.
void ResetColoursOnSignal();
// How many times a stop put the colours back: a program that goes on after
// it writes its colour again.
unsigned ColourResets();

// Gives the screen and the input modes back now (idempotent).
void RestoreTerminal();

// While the screen is taken and standard error is a terminal, a notice
// would land on the picture: the line (its bytes as they go out: visible
// characters in the terminal's set, without the line end) is kept, whole,
// while 4 KiB hold it, and written to standard error once the terminal is
// given back, on every exit path and around a stop. Returns false, keeping
// nothing, otherwise.
bool HoldNoticeWhileScreenTaken(std::string_view line);

// True once after the terminal was resized or the program resumed from a
// stop: the picture on the terminal is no longer what the renderer drew.
bool TakeRedrawRequest();

// True once after the program went on from a stop (the terminal taken
// back): a line dialogue writes its question again, the shell's lines have
// come in between.
bool TakeResumeNotice();

// Takes the terminal back now if the program was continued in the
// background and has come to the foreground since (called before it
// reads keys or draws).
void TakeBackInForeground();

// Readable when a wait for input should end early: a resize, or the
// program went on after a stop. -1 before any mode was taken. DrainWakes
// empties it.
int WakeDescriptor();
void DrainWakes();

}  // namespace platform

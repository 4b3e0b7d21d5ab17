#pragma once
// The keyboard: a type-ahead buffer of BIOS keystrokes, filled from the
// terminal (or from scripted keys in tests). The BIOS keyboard services
// (INT 16h, keyboard_bios.h) and the tree walkers' abort check read it.
//
// Sources, chosen once per run:
//   terminal  standard input is a terminal: raw keys, escape sequences decoded;
//   stream    standard input is a file or pipe: its bytes decoded as keys;
//             at its end every key wait gets Esc, so a wait always ends
//             (a key test right after that Esc finds no key, so a loop that
//             reads while keys are waiting ends too);
//   scripted  UseScriptedKeys(): the given keys, then as at the end of a stream.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "platform/terminal/key_decoder.h"

namespace platform {

class Machine;

// The longest wait for a key that one wait call holds (CX:DX microseconds,
// over 71 minutes): a wait "until a key comes" is this one, again. A wait
// ends early, without a key, when the terminal was resized or the program
// went on after a stop, so that its caller redraws.
inline constexpr uint32_t kLongestKeyWaitMs = UINT32_MAX / 1000;

// True when a key is waiting. Answers only from a terminal (or a script);
// from a stream no key is ever waiting, so a tree walk is not aborted by
// redirected input.
bool KeyWaiting();

// Takes the waiting key (BIOS form: scan code << 8 | character), if any.
std::optional<uint16_t> TakeKey();

// The next keystroke without taking it, waiting up to `wait_ms` for one
// (0: no wait). At the end of a stream or script: Esc. A wait first puts
// out the console's text, the open line of a pipe too (ConsoleFlush): a
// question is shown before the program waits for its answer.
std::optional<KeyStroke> PeekKeyStroke(uint32_t wait_ms);

// Takes the next keystroke, waiting as long as it takes (Esc at the end of
// input). `on_resume`, when given, runs when the program went on after a
// stop during the wait (TakeResumeNotice, terminal_modes.h): a line
// dialogue writes its question again there.
KeyStroke WaitKeyStroke(const std::function<void()>& on_resume = {});

// True once a stream or script has no keys left: every wait now gets Esc,
// so a dialogue that ignores Esc must stop waiting.
bool KeyInputEnded();

// From now on the keys still in the type-ahead buffer when the program ends
// go back to the terminal's input (TIOCSTI), where the next program, the
// shell, reads them: a DOS program's unread keys outlive it in the BIOS
// buffer. Each goes back as the bytes the terminal sent for it (arrows,
// function keys and UTF-8 characters included), in the order typed, once
// the terminal is cooked again: a program calls this before it takes the
// screen, so that the terminal is restored first. The terminal's special
// characters (Ctrl-D, Ctrl-S, the erase character, ...) are dropped (see
// ReturnToTerminalInput); where the system refuses to insert input the
// keys are lost.
void LeaveUnreadKeysAtExit();

// The terminal's answer to the wait for a key (INT 15h AX = 9002h,
// platform/terminal/wait.h): reads the input until a key comes or the wait's
// time has passed. The waits of PeekKeyStroke and WaitKeyStroke are these
// calls.
void InstallKeyWaitService(Machine& machine);

// Replaces the keyboard's source with these keys (tests, demos).
void UseScriptedKeys(std::span<const KeyStroke> keys);

}  // namespace platform

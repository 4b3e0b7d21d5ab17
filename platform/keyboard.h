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
#include <optional>
#include <span>

#include "platform/key_decoder.h"

namespace platform {

// True when a key is waiting. Answers only from a terminal (or a script);
// from a stream no key is ever waiting, so a tree walk is not aborted by
// redirected input.
bool KeyWaiting();

// Takes the waiting key (BIOS form: scan code << 8 | character), if any.
std::optional<uint16_t> TakeKey();

// The next keystroke without taking it, waiting up to `wait_ms` for one
// (0: no wait). At the end of a stream or script: Esc.
std::optional<KeyStroke> PeekKeyStroke(uint32_t wait_ms);

// Takes the next keystroke, waiting as long as it takes (Esc at the end of input).
KeyStroke WaitKeyStroke();

// True once a stream or script has no keys left: every wait now gets Esc,
// so a dialogue that ignores Esc must stop waiting.
bool KeyInputEnded();

// Replaces the keyboard's source with these keys (tests, demos).
void UseScriptedKeys(std::span<const KeyStroke> keys);

}  // namespace platform

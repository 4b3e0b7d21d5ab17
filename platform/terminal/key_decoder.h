#pragma once
// Terminal key input to BIOS keystrokes: a push parser with no I/O inside.
//
// Bytes from the terminal go in one at a time; completed keys come out as
// the BIOS would report them (scan code << 8 | character) together with the
// shift, Ctrl and Alt state of that key. Example: the bytes ESC [ 1 ; 2 A
// (xterm's Shift+Up) give one key 48E0h with the left-shift bit: scan code
// 48h of Up, character E0h of the separate cursor block.
//
// A lone ESC cannot be told from the start of a sequence until time passes:
// the caller calls Timeout() when no byte followed within the Esc delay, and
// the pending ESC becomes the Esc key (011Bh). ESC followed by a letter or
// digit is Alt with that key (ESC k gives Alt-K, 2500h).
//
// Own tables rather than terminfo's key capabilities: an entry names one
// sequence per key for one TERM, while sessions under tmux, screen or ssh
// often run with a TERM whose entry is not what the keyboard sends. Every
// common form of a key (xterm normal and application mode, VT220 CSI n ~,
// the Linux console, rxvt) is accepted whatever TERM says.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

struct KeyStroke {
  uint16_t bios_key;    // scan code << 8 | character
  uint8_t shift_flags;  // bits of the BIOS keyboard flags 0040:0017 (shift, Ctrl, Alt)

  friend bool operator==(const KeyStroke&, const KeyStroke&) = default;
};

class KeyDecoder {
 public:
  void Push(uint8_t byte, std::vector<KeyStroke>& out);
  // No byte came within the Esc delay: what is pending is complete.
  void Timeout(std::vector<KeyStroke>& out);
  // True while bytes wait for the rest of a sequence.
  bool Pending() const { return state_ != State::Ground; }
  // The bytes held for the sequence in progress; never more than
  // kMaxSequence, however long a sequence runs on (the rest is dropped).
  size_t PendingBytes() const { return length_; }
  static constexpr size_t kMaxSequence = 24;

 private:
  enum class State { Ground, Escape, Csi, CsiLinux, CsiDiscard, Ss3, Utf8 };
  void Csi(uint8_t final_byte, std::vector<KeyStroke>& out);
  void Ss3(uint8_t final_byte, std::vector<KeyStroke>& out);
  void AbandonSequence(std::vector<KeyStroke>& out);

  State state_ = State::Ground;
  uint8_t sequence_[kMaxSequence] = {};
  size_t length_ = 0;      // bytes of the pending sequence, ESC included
  size_t utf8_needed_ = 0;  // continuation bytes still expected
};

// Decodes a whole byte string; with `then_timeout` a trailing ESC counts as the Esc key.
std::vector<KeyStroke> DecodeKeys(std::string_view bytes, bool then_timeout = true);

}  // namespace platform

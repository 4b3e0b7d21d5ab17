#pragma once
// Key bytes from standard input, decoded into keystrokes.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/terminal/key_decoder.h"

namespace platform {

// How long a lone ESC waits for the rest of a sequence before it counts as
// the Esc key. Terminals send a sequence in one write, so 50 ms is ample
// even over ssh, and short enough not to be felt.
constexpr uint32_t kEscDelayMs = 50;

enum class InputKind { Terminal, Stream };

// Puts bytes into the terminal's input queue as if typed (TIOCSTI on
// standard input); nothing when it is no terminal or the system refuses.
void ReturnToTerminalInput(std::string_view bytes);

class InputReader {
 public:
  // Takes standard input: raw mode when it is a terminal (once the program
  // is in the terminal's foreground).
  InputReader();
  InputKind Kind() const { return kind_; }

  // Waits up to `wait_ms` for input and appends the keys it completes.
  // Returns false once the input has ended (end of file, hang-up).
  bool Read(uint32_t wait_ms, std::vector<KeyStroke>& out);

 private:
  bool ReadAvailable(std::vector<KeyStroke>& out);
  void PushStreamByte(uint8_t byte, std::vector<KeyStroke>& out);
  InputKind kind_;
  bool raw_ = false;
  KeyDecoder decoder_;
  bool ended_ = false;
  bool after_cr_ = false;  // stream input: the last byte was CR
};

}  // namespace platform

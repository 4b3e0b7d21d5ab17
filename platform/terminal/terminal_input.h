#pragma once
// Key bytes from standard input, decoded into keystrokes.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/key_decoder.h"

namespace platform {

// How long a lone ESC waits for the rest of a sequence before it counts as
// the Esc key: ESCDELAY milliseconds when the variable holds a number of
// 0 to 10000 (as ncurses reads it), else kDefaultEscDelayMs. Terminals
// send a sequence in one write, but a slow link (ssh, a serial line) may
// split it; 100 ms keeps such an arrow whole and is hardly felt after Esc.
inline constexpr uint32_t kDefaultEscDelayMs = 100;
inline constexpr uint32_t kLongestEscDelayMs = 10000;
uint32_t EscDelayMs();

enum class InputKind { Terminal, Stream };

// Puts keys into the terminal's input queue as if typed (TIOCSTI on
// standard input), each as the bytes the terminal sent for it, unechoed:
// the program that reads them next shows them. A key with
// a byte that the terminal's line discipline acts on (its end-of-file,
// erase, kill, flow-control and other special characters, such as Ctrl-D
// and Ctrl-S) is dropped: typed into a cooked terminal it would end the
// shell or stop the output instead of reaching it. Nothing when standard
// input is no terminal or the system refuses to insert input.
void ReturnToTerminalInput(const std::vector<std::string>& keys);

class InputReader {
 public:
  // Takes standard input: raw mode when it is a terminal (once the program
  // is in the terminal's foreground).
  InputReader();
  InputKind Kind() const { return kind_; }

  // Waits up to `wait_ms` for input and appends the keys it completes, and
  // to `bytes` the bytes that each of them came in (one string per key; a
  // sequence that gives several keys goes with the first).
  // Returns false once the input has ended (end of file, hang-up).
  bool Read(uint32_t wait_ms, std::vector<KeyStroke>& out, std::vector<std::string>& bytes);

  // Bytes read that make no key yet (an escape sequence still open).
  const std::string& PendingBytes() const { return pending_bytes_; }

 private:
  bool ReadAvailable(std::vector<KeyStroke>& out, std::vector<std::string>& bytes);
  void PushStreamByte(uint8_t byte, std::vector<KeyStroke>& out);
  // Gives the pending bytes to the keys from `first` on.
  void HandBytesTo(size_t first, const std::vector<KeyStroke>& out, std::vector<std::string>& bytes);
  InputKind kind_;
  bool raw_ = false;
  KeyDecoder decoder_;
  bool ended_ = false;
  bool after_cr_ = false;  // stream input: the last byte was CR
  std::string pending_bytes_;
};

}  // namespace platform

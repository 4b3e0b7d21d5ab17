#pragma once
// UU encoder: bytes in, encoded text lines out (each ending in CR LF). No I/O.
//
// Data lines carry 45 bytes (length character "M" and 60 characters); the
// last data line carries the rest, and a line of one grave accent (length 0)
// ends the data. Every group is written as four characters, also the last,
// short one, whose missing bytes are zero, so that decoders which check the
// unused characters (Python's binascii) read it. Example, 4 bytes
// 01 02 03 04: "$" + group 01 02 03 + group 04 00 00.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "uucode/line_cutter.h"

namespace uucode {

inline constexpr std::string_view kUuLineEnd = "\r\n";
inline constexpr std::string_view kUuEndLine = "end";

// "begin 644 " + name, its control bytes written as "_".
std::string UuBeginLine(std::string_view name);

class UuEncoder {
 public:
  // Appends every line that `bytes` completes; a partial line waits for more.
  void Encode(std::span<const uint8_t> bytes, std::string& out);
  // Appends the last partial line, if any, and the zero-length line.
  void Finish(std::string& out);

 private:
  LineCutter lines_;
};

}  // namespace uucode

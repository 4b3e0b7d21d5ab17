#pragma once
// Base64 UU encoder: bytes in, the data lines of a base64 text out, as
// `uuencode -m` writes them: 45 bytes to a line of 60 characters, the last
// line shorter with "=" padding its last group, each line ending in LF
// (sharutils' uudecode refuses CR LF past the first data line). The text
// around them is "begin-base64 644 NAME" and "====". No I/O.
//
// Example: "Hi!" gives "SGkh", "Hi" gives "SGk=".

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "uucode/line_cutter.h"

namespace uucode {

inline constexpr std::string_view kBase64LineEnd = "\n";
inline constexpr std::string_view kBase64EndLine = "====";

// "begin-base64 644 " + name, its control bytes written as "_".
std::string Base64BeginLine(std::string_view name);

class Base64Encoder {
 public:
  // Appends every line that `bytes` completes; a partial line waits for more.
  void Encode(std::span<const uint8_t> bytes, std::string& out);
  // Appends the last partial line, if any.
  void Finish(std::string& out);

 private:
  LineCutter lines_;
};

}  // namespace uucode

#pragma once
// UU encoder: bytes in, encoded text lines out (each ending in CR LF). No I/O.
//
// Data lines carry 45 bytes (length character "M" and 60 characters); the
// last data line carries the rest, and a line of one grave accent (length 0)
// ends the data. Every group is written as four characters, also the last,
// short one, whose missing bytes keep the values of the previous group's
// bytes in those places (zero when there is none). Example, 4 bytes
// 01 02 03 04: "$" + group 01 02 03 + group 04 02 03.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace uucode {

inline constexpr std::string_view kUuLineEnd = "\r\n";
inline constexpr std::string_view kUuEndLine = "end";

// "begin 644 " + name.
std::string UuBeginLine(std::string_view name);

class UuEncoder {
 public:
  // Appends every line that `bytes` completes; a partial line waits for more.
  void Encode(std::span<const uint8_t> bytes, std::string& out);
  // Appends the last partial line, if any, and the zero-length line.
  void Finish(std::string& out);

 private:
  // `bytes` holds whole lines of 45 bytes.
  void EncodeFullLines(std::span<const uint8_t> bytes, std::string& out);

  std::array<uint8_t, 45> pending_{};
  size_t pending_size_ = 0;
  // The bytes of the last group of the last full line written.
  std::array<uint8_t, 3> last_group_{};
};

}  // namespace uucode

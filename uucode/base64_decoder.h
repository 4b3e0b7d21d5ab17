#pragma once
// Base64 UU decoder: the data lines of a base64 text in, bytes out. The
// characters of the lines form one run of groups of four, which may carry
// on from one line into the next; a group padded with "=" ("YQ==", "YWI=")
// ends early and the next one starts afresh, as sharutils' uudecode reads
// it. No I/O; UuDecoder drives it between the begin line and "====".

#include <cstdint>
#include <optional>
#include <string_view>

#include "uucode/byte_buffer.h"

namespace uucode {

enum class Base64Fault : uint8_t {
  IllegalCharacter,  // not in the alphabet, or "=" where it cannot stand
  LoneCharacter,     // the data end one character into a group
};

class Base64Decoder {
 public:
  // Decodes one data line (not "===="); appends the bytes of every group it
  // completes, those before a fault in it too.
  std::optional<Base64Fault> DecodeLine(std::string_view line, ByteBuffer& out);
  // The end of the data: the bytes of a group left without its padding
  // (two or three characters give one or two bytes).
  std::optional<Base64Fault> Finish(ByteBuffer& out);

 private:
  void DecodeGroupsFast(const unsigned char* chars, size_t groups, ByteBuffer& out);
  // Takes one character; false when it may not stand here.
  bool Take(unsigned char c, ByteBuffer& out);
  void Emit(size_t count, ByteBuffer& out);

  uint8_t values_[4] = {};
  uint8_t count_ = 0;   // characters of the group so far
  bool padded_ = false; // an "=" came in this group
};

}  // namespace uucode

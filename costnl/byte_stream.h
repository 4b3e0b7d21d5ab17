#pragma once
// The two ends of a byte-stream conversion, kept abstract so that the
// converters hold no I/O of their own: a file, a memory buffer or a fuzzer's
// input can stand behind either end.

#include <cstddef>
#include <cstdint>
#include <span>

namespace costnl {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Fills the front of buffer; returns the bytes given, 0 at the end. On a
  // failure returns 0 and sets *error to a DOS error number.
  virtual size_t Read(std::span<uint8_t> buffer, uint16_t* error) = 0;
};

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // Takes all bytes; returns 0 or a DOS error number.
  virtual uint16_t Write(std::span<const uint8_t> bytes) = 0;
};

}  // namespace costnl

#pragma once
// Byte streams over memory, for the tests, the fuzzer and the benchmarks.

#include <algorithm>
#include <cstring>
#include <vector>

#include "costnl/byte_stream.h"

namespace costnl {

// Hands out its bytes, at most chunk bytes per read (a pipe gives short reads).
class MemorySource : public ByteSource {
 public:
  explicit MemorySource(std::span<const uint8_t> bytes, size_t chunk = SIZE_MAX) : bytes_(bytes), chunk_(chunk) {}
  size_t Read(std::span<uint8_t> buffer, uint16_t*) override {
    const size_t n = std::min({buffer.size(), bytes_.size() - pos_, chunk_});
    if (n != 0) std::memcpy(buffer.data(), bytes_.data() + pos_, n);
    pos_ += n;
    return n;
  }

 private:
  std::span<const uint8_t> bytes_;
  size_t chunk_;
  size_t pos_ = 0;
};

class MemorySink : public ByteSink {
 public:
  uint16_t Write(std::span<const uint8_t> bytes) override {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    ++writes_;
    return 0;
  }
  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  int Writes() const { return writes_; }

 private:
  std::vector<uint8_t> bytes_;
  int writes_ = 0;
};

}  // namespace costnl

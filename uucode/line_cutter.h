#pragma once
// Cuts a stream of bytes, pushed in blocks of any size, into the 45-byte
// lines of an encoded text: whole lines are handed on as they complete,
// straight from the block where they lie in it; the rest of a line waits
// for more. No I/O.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace uucode {

// Bytes in a full data line of both texts: 45 bytes, 60 characters.
inline constexpr unsigned kBytesPerLine = 45;

class LineCutter {
 public:
  // Calls full_lines(std::span<const uint8_t>) with whole lines only (a
  // multiple of 45 bytes), in order.
  template <typename FullLines>
  void Push(std::span<const uint8_t> bytes, FullLines&& full_lines) {
    if (pending_size_ > 0) {
      const size_t take = std::min(bytes.size(), pending_.size() - pending_size_);
      std::copy_n(bytes.begin(), take, pending_.begin() + static_cast<ptrdiff_t>(pending_size_));
      pending_size_ += take;
      bytes = bytes.subspan(take);
      if (pending_size_ < pending_.size()) return;
      full_lines(std::span<const uint8_t>(pending_));
      pending_size_ = 0;
    }
    const size_t whole_lines = bytes.size() / kBytesPerLine * kBytesPerLine;
    if (whole_lines > 0) full_lines(bytes.first(whole_lines));
    bytes = bytes.subspan(whole_lines);
    std::copy(bytes.begin(), bytes.end(), pending_.begin());
    pending_size_ = bytes.size();
  }

  // The bytes of the last, short line (fewer than 45), then none.
  std::span<const uint8_t> TakeRest() {
    const size_t size = pending_size_;
    pending_size_ = 0;
    return std::span<const uint8_t>(pending_).first(size);
  }

 private:
  std::array<uint8_t, kBytesPerLine> pending_{};
  size_t pending_size_ = 0;
};

}  // namespace uucode

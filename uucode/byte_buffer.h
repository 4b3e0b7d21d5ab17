#pragma once
// A growable byte buffer that hands out room without clearing it first, so
// that a decoder can write its bytes in place (std::vector would zero them).

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>

namespace uucode {

class ByteBuffer {
 public:
  // Room for `count` more bytes at the end; they belong to the buffer until
  // Truncate takes them back.
  uint8_t* Extend(size_t count) {
    if (size_ + count > capacity_) Grow(size_ + count);
    uint8_t* room = data_.get() + size_;
    size_ += count;
    return room;
  }
  void Truncate(size_t size) {
    if (size < size_) size_ = size;
  }
  void Append(std::span<const uint8_t> bytes) {
    if (!bytes.empty()) std::memcpy(Extend(bytes.size()), bytes.data(), bytes.size());
  }
  void Clear() { size_ = 0; }

  size_t Size() const { return size_; }
  std::span<const uint8_t> Bytes() const { return {data_.get(), size_}; }

 private:
  void Grow(size_t needed) {
    size_t capacity = capacity_ < 256 ? 256 : capacity_ * 2;
    while (capacity < needed) capacity *= 2;
    auto data = std::make_unique_for_overwrite<uint8_t[]>(capacity);
    if (size_ > 0) std::memcpy(data.get(), data_.get(), size_);
    data_ = std::move(data);
    capacity_ = capacity;
  }

  std::unique_ptr<uint8_t[]> data_;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

}  // namespace uucode

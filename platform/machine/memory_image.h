/*
 * Stores the address space as one zero-filled heap array and sends each segment:offset access
 * through Linear, which keeps the index inside it. Words are made of two byte accesses, low byte
 * first. Data and Span give direct access without the wrap.
 */
#pragma once
// The 1 MiB real-mode address space: interrupt vectors, BIOS data area,
// text video buffers, ROM bytes. Addresses wrap at 1 MiB as on an 8086.

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>

namespace platform {

class MemoryImage {
 public:
  static constexpr uint32_t kSize = 1u << 20;

  MemoryImage() : bytes_(std::make_unique<std::array<uint8_t, kSize>>()) { bytes_->fill(0); }

  static constexpr uint32_t Linear(uint16_t segment, uint16_t offset) {
    // FFFF:0010 gives FFFF0h + 10h = 100000h, which the mask turns into 0.
    return ((static_cast<uint32_t>(segment) << 4) + offset) & (kSize - 1);
  }

  uint8_t Read8(uint16_t segment, uint16_t offset) const { return (*bytes_)[Linear(segment, offset)]; }
  void Write8(uint16_t segment, uint16_t offset, uint8_t value) { (*bytes_)[Linear(segment, offset)] = value; }
  uint16_t Read16(uint16_t segment, uint16_t offset) const {
    // The offset wraps within its segment: a word at offset FFFFh takes its high byte from offset
    // 0.
    return static_cast<uint16_t>(Read8(segment, offset) | (Read8(segment, static_cast<uint16_t>(offset + 1)) << 8));
  }
  void Write16(uint16_t segment, uint16_t offset, uint16_t value) {
    Write8(segment, offset, static_cast<uint8_t>(value & 0xFF));
    Write8(segment, static_cast<uint16_t>(offset + 1), static_cast<uint8_t>(value >> 8));
  }

  uint8_t* Data() { return bytes_->data(); }
  const uint8_t* Data() const { return bytes_->data(); }
  std::span<uint8_t> Span() { return {bytes_->data(), kSize}; }

 private:
  std::unique_ptr<std::array<uint8_t, kSize>> bytes_;
};

}  // namespace platform

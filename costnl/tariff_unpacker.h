#pragma once
// Unpacks the packed tariff stream (BUITELND.DAT) into its text.
//
// The stream is 16-bit little-endian words whose bits are taken from bit 15
// down to bit 0. It codes symbols with the adaptive tree of tariff_tree.h:
// 0-255 literal bytes, 256 the end, 257-628 copies of earlier output. A copy
// symbol s gives k = s - 257, the length L = k % 62 + 3 and the distance class
// k / 62, whose extra value follows, least significant bit first. The copy
// reads L bytes starting D = L + base + extra bytes back in the history ring.
//
// Worked example: the two bytes 80 BA form the word BA80h, whose bits
// 1011101010000000 begin with the initial tree's path to the end symbol
// (101110101): an empty text.

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "costnl/byte_stream.h"
#include "costnl/tariff_tree.h"

namespace costnl {

constexpr std::string_view kUnexpectedEndMessage = "UNEXPECTED END OF FILE";
constexpr std::string_view kAllocationFailedMessage = "Error allocating memory";

// The ring holds the longest distance: 64 + 21839 bytes.
constexpr int kRingSize = 21903;
constexpr int kLongestCopy = 64;
constexpr int kShortestCopy = 3;
constexpr int kLengthsPerClass = kLongestCopy - kShortestCopy + 1;

struct DistanceClass {
  int extra_bits;
  int base;
};
// Class  extra bits  base    base .. base + 2^bits - 1
constexpr std::array<DistanceClass, 6> kDistanceClasses{{
    {4, 0},      //     0 ..    15
    {6, 16},     //    16 ..    79
    {8, 80},     //    80 ..   335
    {10, 336},   //   336 ..  1359
    {12, 1360},  //  1360 ..  5455
    {14, 5456},  //  5456 .. 21839
}};

enum class UnpackOutcome {
  Done,          // the end symbol came; every byte is written
  Truncated,     // the stream ran out before its end symbol
  BadDistance,   // a copy reached back before the first byte of the text
  ReadFailed,    // the source reported an error (UnpackResult::io_error)
  WriteFailed,   // the sink reported an error (UnpackResult::io_error)
};

struct UnpackResult {
  UnpackOutcome outcome;
  uint16_t io_error = 0;
};

class TariffUnpacker {
 public:
  static constexpr size_t kInputBufferSize = 8192;
  static constexpr size_t kOutputBufferSize = 4096;

  // The unpacker with its working memory, or nullptr when it cannot be had.
  static std::unique_ptr<TariffUnpacker> Create();

  // Unpacks the whole source into sink. Output goes out in blocks of 4096
  // bytes and the remainder at the end symbol; when the stream breaks off,
  // the sink keeps the full blocks written before.
  UnpackResult Unpack(ByteSource& source, ByteSink& sink);

 private:
  TariffUnpacker() = default;

  enum class BitStatus { Ok, End, Error };
  BitStatus FetchWord();
  BitStatus TakeBit(int& bit);
  bool Emit(uint8_t byte, ByteSink& sink);

  ByteSource* source_ = nullptr;
  uint16_t io_error_ = 0;
  size_t input_pos_ = 0, input_end_ = 0;
  uint16_t word_ = 0;
  int bits_left_ = 0;
  size_t output_fill_ = 0;
  int ring_pos_ = 0;
  uint64_t produced_ = 0;
  TariffTree tree_;
  std::array<uint8_t, kInputBufferSize> input_{};
  std::array<uint8_t, kOutputBufferSize> output_{};
  std::array<uint8_t, kRingSize> ring_{};
};

}  // namespace costnl

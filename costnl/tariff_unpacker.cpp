/*
 * Decodes a bit stream into text in one loop: walk the adaptive tree to a leaf, adapt the tree,
 * then write a literal or repeat earlier output. Bits come through TakeBit, which calls FetchWord
 * when its 16 are used up, and output goes through Emit, which fills both the history ring and the
 * block bound for the sink. Source and sink errors meet in io_error_, from where Unpack reports
 * them.
 */
#include "costnl/tariff_unpacker.h"

#include <cstring>
#include <new>

namespace costnl {

std::unique_ptr<TariffUnpacker> TariffUnpacker::Create() {
  return std::unique_ptr<TariffUnpacker>(new (std::nothrow) TariffUnpacker());
}

// Makes a whole word available at input_pos_. Only whole words carry
// meaning: a byte left over at the end of one read waits for the next, and
// a stream that ends inside a word, or after the filled part of a short
// read, has simply ended.
TariffUnpacker::BitStatus TariffUnpacker::FetchWord() {
  while (input_end_ - input_pos_ < 2) {
    const size_t kept = input_end_ - input_pos_;
    // At most one byte is left here; it moves to the front so that the next read lands directly
    // behind it and completes the word.
    if (kept != 0) input_[0] = input_[input_pos_];
    input_pos_ = 0;
    input_end_ = kept;
    uint16_t error = 0;
    const size_t got = source_->Read(std::span(input_).subspan(kept), &error);
    if (error != 0) {
      io_error_ = error;
      return BitStatus::Error;
    }
    if (got == 0) return BitStatus::End;
    input_end_ = kept + got;
  }
  word_ = static_cast<uint16_t>(input_[input_pos_] | (input_[input_pos_ + 1] << 8));
  input_pos_ += 2;
  bits_left_ = 16;
  return BitStatus::Ok;
}

TariffUnpacker::BitStatus TariffUnpacker::TakeBit(int& bit) {
  if (bits_left_ == 0) {
    const BitStatus status = FetchWord();
    if (status != BitStatus::Ok) return status;
  }
  --bits_left_;
  bit = word_ >> 15;
  word_ = static_cast<uint16_t>(word_ << 1);
  return BitStatus::Ok;
}

bool TariffUnpacker::Emit(uint8_t byte, ByteSink& sink) {
  ring_[ring_pos_] = byte;
  if (++ring_pos_ == kRingSize) ring_pos_ = 0;
  ++produced_;
  output_[output_fill_++] = byte;
  if (output_fill_ < output_.size()) return true;
  output_fill_ = 0;
  io_error_ = sink.Write(output_);
  return io_error_ == 0;
}

UnpackResult TariffUnpacker::Unpack(ByteSource& source, ByteSink& sink) {
  source_ = &source;
  io_error_ = 0;
  input_pos_ = input_end_ = 0;
  bits_left_ = 0;
  output_fill_ = 0;
  ring_pos_ = 0;
  // The ring keeps the bytes of an earlier run, so this count must restart for the distance check
  // to refuse them.
  produced_ = 0;
  tree_.Reset();

  auto stopped = [this](BitStatus status) {
    return status == BitStatus::End ? UnpackResult{UnpackOutcome::Truncated}
                                    : UnpackResult{UnpackOutcome::ReadFailed, io_error_};
  };

  for (;;) {
    int node = TariffTree::kRoot;
    while (TariffTree::IsInner(node)) {
      int bit = 0;
      if (BitStatus status = TakeBit(bit); status != BitStatus::Ok) return stopped(status);
      node = tree_.Child(node, bit);
    }
    const int symbol = TariffTree::SymbolOf(node);
    tree_.Update(symbol);

    if (symbol < kEndSymbol) {
      if (!Emit(static_cast<uint8_t>(symbol), sink)) return {UnpackOutcome::WriteFailed, io_error_};
      continue;
    }
    if (symbol == kEndSymbol) break;

    // For example, symbol 320 gives k = 63, so class 1 and length 63 % 62 + 3 = 4; extra bits 1,
    // 0, 1, 0, 0, 0 make 5, and the distance is 4 + 16 + 5 = 25.
    const int k = symbol - kFirstCopySymbol;
    const DistanceClass& distance_class = kDistanceClasses[k / kLengthsPerClass];
    const int length = k % kLengthsPerClass + kShortestCopy;
    int extra = 0;
    for (int i = 0; i < distance_class.extra_bits; ++i) {
      int bit = 0;
      if (BitStatus status = TakeBit(bit); status != BitStatus::Ok) return stopped(status);
      extra |= bit << i;
    }
    const int distance = length + distance_class.base + extra;
    // The ring's bytes before the first write hold nothing of the text.
    if (produced_ < static_cast<uint64_t>(distance)) return {UnpackOutcome::BadDistance};
    // The distance is at most kRingSize, so adding the size once is enough. At exactly that
    // distance from equals ring_pos_, the oldest byte, which is read before Emit overwrites it.
    int from = ring_pos_ - distance;
    if (from < 0) from += kRingSize;
    for (int i = 0; i < length; ++i) {
      if (!Emit(ring_[from], sink)) return {UnpackOutcome::WriteFailed, io_error_};
      if (++from == kRingSize) from = 0;
    }
  }

  if (output_fill_ != 0) {
    io_error_ = sink.Write(std::span(output_).first(output_fill_));
    if (io_error_ != 0) return {UnpackOutcome::WriteFailed, io_error_};
  }
  return {UnpackOutcome::Done};
}

}  // namespace costnl

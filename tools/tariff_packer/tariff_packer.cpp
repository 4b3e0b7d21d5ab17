/*
 * Packs text into a bit stream of literals and back-references coded with an adaptive tree.
 * PackTariffText looks for an earlier match at each position and hands either a copy or a single
 * byte to TariffStreamWriter, which turns it into a symbol, walks the tree for its bits and
 * gathers them in 16-bit words. The tree changes after each symbol, so the order of calls decides
 * the bits, and End must come before Finish for a complete stream.
 */
#include "tools/tariff_packer/tariff_packer.h"

#include <algorithm>
#include <array>
#include <cassert>

#include "costnl/tariff_unpacker.h"

namespace tools {

using costnl::TariffTree;

// The first bit of a word ends up highest, yet the word is stored low byte first: a 1 and fifteen
// 0s give 00h 80h.
void TariffStreamWriter::PutBit(int bit) {
  word_ = static_cast<uint16_t>((word_ << 1) | bit);
  if (++bits_in_word_ == 16) {
    bytes_.push_back(static_cast<uint8_t>(word_ & 0xFF));
    bytes_.push_back(static_cast<uint8_t>(word_ >> 8));
    word_ = 0;
    bits_in_word_ = 0;
  }
}

void TariffStreamWriter::PutSymbol(int symbol) {
  // The path is known from the leaf upward; it goes out root first.
  std::array<uint8_t, TariffTree::kNodeCount> path;
  int depth = 0;
  for (int node = TariffTree::LeafOf(symbol); node != TariffTree::kRoot; node = tree_.Parent(node)) {
    path[depth++] = static_cast<uint8_t>(tree_.BitFromParent(node));
  }
  while (depth > 0) PutBit(path[--depth]);
  // Only after the bits are out: a reader must decode the symbol with the old tree before it can
  // make the same update.
  tree_.Update(symbol);
}

void TariffStreamWriter::Literal(uint8_t byte) { PutSymbol(byte); }

void TariffStreamWriter::Copy(int length, int distance) {
  assert(length >= costnl::kShortestCopy && length <= costnl::kLongestCopy);
  const int offset = distance - length;
  int cls = 0;
  while (offset >= costnl::kDistanceClasses[cls].base + (1 << costnl::kDistanceClasses[cls].extra_bits)) ++cls;
  assert(offset >= 0 && cls < static_cast<int>(costnl::kDistanceClasses.size()));
  // The symbol joins class and length: in class 0, length 3 gives kFirstCopySymbol and length 4
  // the next one.
  PutSymbol(costnl::kFirstCopySymbol + cls * costnl::kLengthsPerClass + length - costnl::kShortestCopy);
  const int extra = offset - costnl::kDistanceClasses[cls].base;
  // The extra bits bypass the tree, lowest first: 6 in three bits goes out as 0, 1, 1.
  for (int i = 0; i < costnl::kDistanceClasses[cls].extra_bits; ++i) PutBit((extra >> i) & 1);
}

void TariffStreamWriter::End() { PutSymbol(costnl::kEndSymbol); }

// Pads a copy and leaves the writer's state alone, so writing can go on afterwards. Five waiting
// bits are shifted up by 11.
std::vector<uint8_t> TariffStreamWriter::Finish() {
  std::vector<uint8_t> out = bytes_;
  if (bits_in_word_ != 0) {
    const auto word = static_cast<uint16_t>(word_ << (16 - bits_in_word_));
    out.push_back(static_cast<uint8_t>(word & 0xFF));
    out.push_back(static_cast<uint8_t>(word >> 8));
  }
  return out;
}

namespace {

constexpr int kHashBits = 15;
constexpr int kChainDepth = 128;
// Longest reach back: the copy must not overlap its destination and the
// class table ends at an offset of 21839 beyond the length.
constexpr int kLargestOffset = 21839;

// Different triples can share a hash, as only the low five bits of the first byte count; the
// search therefore compares the bytes themselves.
uint32_t Hash3(const uint8_t* p) {
  return ((p[0] << 10) ^ (p[1] << 5) ^ p[2]) & ((1u << kHashBits) - 1);
}

}  // namespace

std::vector<uint8_t> PackTariffText(std::span<const uint8_t> text) {
  TariffStreamWriter writer;
  const int n = static_cast<int>(text.size());
  std::vector<int> head(1u << kHashBits, -1);
  std::vector<int> previous(text.size(), -1);
  auto insert = [&](int pos) {
    // The last two positions have no three bytes to hash.
    if (pos + 3 > n) return;
    const uint32_t h = Hash3(&text[pos]);
    previous[pos] = head[h];
    head[h] = pos;
  };

  int pos = 0;
  while (pos < n) {
    int best_length = 0, best_distance = 0;
    if (pos + costnl::kShortestCopy <= n) {
      int candidate = head[Hash3(&text[pos])];
      for (int depth = 0; candidate >= 0 && depth < kChainDepth; ++depth, candidate = previous[candidate]) {
        const int distance = pos - candidate;
        // Chains run from newest to oldest, so all further candidates are even farther away.
        if (distance > costnl::kRingSize) break;
        // Capping at the distance keeps a copy off its own output: "aaaaaa" becomes three literals
        // and Copy(3, 3).
        const int limit = std::min({costnl::kLongestCopy, distance, n - pos});
        int length = 0;
        while (length < limit && text[candidate + length] == text[pos + length]) ++length;
        if (length < costnl::kShortestCopy || distance - length > kLargestOffset) continue;
        // On equal lengths the nearer match stays.
        if (length > best_length) {
          best_length = length;
          best_distance = distance;
          if (length == costnl::kLongestCopy) break;
        }
      }
    }
    if (best_length >= costnl::kShortestCopy) {
      writer.Copy(best_length, best_distance);
      // Positions inside the copy are entered too, so that later matches can start there.
      for (int i = 0; i < best_length; ++i) insert(pos + i);
      pos += best_length;
    } else {
      writer.Literal(text[pos]);
      insert(pos);
      ++pos;
    }
  }
  writer.End();
  return writer.Finish();
}

}  // namespace tools

#pragma once
// Writes packed tariff streams, the inverse of costnl/tariff_unpacker.h:
// literals and back-references within the history ring, coded with the same
// adaptive tree, updated after every symbol exactly as the unpacker does.

#include <cstdint>
#include <span>
#include <vector>

#include "costnl/tariff_tree.h"

namespace tools {

// Symbol-level writer. It checks nothing about the text it describes, so
// tests can also make streams that no packer would (a copy reaching before
// the start, a missing end symbol).
class TariffStreamWriter {
 public:
  void Literal(uint8_t byte);
  // length 3..64; distance counted back from the copy's first byte, with
  // distance - length in 0..21839.
  void Copy(int length, int distance);
  void End();
  // The stream so far, its last word filled with 0 bits.
  std::vector<uint8_t> Finish();

 private:
  void PutSymbol(int symbol);
  void PutBit(int bit);

  costnl::TariffTree tree_;
  std::vector<uint8_t> bytes_;
  uint16_t word_ = 0;
  int bits_in_word_ = 0;
};

// Packs a whole text: greedy longest matches found through hash chains over
// three-byte prefixes, then the end symbol.
std::vector<uint8_t> PackTariffText(std::span<const uint8_t> text);

}  // namespace tools

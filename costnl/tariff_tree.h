#pragma once
// The adaptive code of the packed tariff stream: a binary tree of 1257 nodes
// whose shape follows the symbol counts seen so far. The packer and the
// unpacker keep identical copies and update them after every symbol, so the
// tree itself is never stored.
//
// Nodes are numbered 1 to 1257; node 1 is the root. Node numbers are
// identities that move around the tree: nodes 1 to 628 are always inner
// nodes, 629 to 1257 always leaves, the leaf of symbol s being node s + 629.
// Going to the left child codes a 0 bit, to the right child a 1 bit.
//
// Worked example: in the initial tree every node i has children 2i and 2i+1,
// so the end symbol 256 (leaf 885 = 1101110101b) is reached from the root by
// the bits after the leading 1: 101110101.

#include <array>
#include <cstdint>

namespace costnl {

constexpr int kSymbolCount = 629;  // 256 literals, the end symbol, 372 copy codes
constexpr int kEndSymbol = 256;
constexpr int kFirstCopySymbol = 257;

class TariffTree {
 public:
  static constexpr int kRoot = 1;
  static constexpr int kLastInner = 628;
  static constexpr int kFirstLeaf = 629;
  static constexpr int kNodeCount = 1257;
  // Counts are halved at the update that makes the root's count exactly this.
  static constexpr uint16_t kHalvingCount = 2000;

  TariffTree() { Reset(); }
  void Reset();

  static constexpr bool IsInner(int node) { return node <= kLastInner; }
  static constexpr int LeafOf(int symbol) { return symbol + kFirstLeaf; }
  static constexpr int SymbolOf(int leaf) { return leaf - kFirstLeaf; }

  // The child of an inner node for one bit (0 left, 1 right).
  int Child(int node, int bit) const { return bit ? right_[node] : left_[node]; }
  int Parent(int node) const { return parent_[node]; }
  // 0 when node is its parent's left child, 1 when the right one.
  int BitFromParent(int node) const { return right_[parent_[node]] == node ? 1 : 0; }
  uint16_t Count(int node) const { return count_[node]; }

  // Adapts the tree after symbol s was coded.
  void Update(int symbol);

 private:
  int Sibling(int node) const;
  void ReplaceChild(int parent, int old_child, int new_child);
  void RecountUpward(int a, int b);

  // Counts are 16-bit as in the stored format's reference arithmetic: a sum
  // beyond 65535 wraps. The tree stays a tree whatever the counts are, so a
  // wrapped count changes only which shape the code takes next, in the packer
  // and the unpacker alike.
  std::array<uint16_t, kNodeCount + 1> count_{};
  std::array<int16_t, kNodeCount + 1> parent_{};
  std::array<int16_t, kLastInner + 1> left_{};
  std::array<int16_t, kLastInner + 1> right_{};
};

}  // namespace costnl

#include "costnl/tariff_tree.h"

namespace costnl {

void TariffTree::Reset() {
  for (int i = 2; i <= kNodeCount; ++i) {
    parent_[i] = static_cast<int16_t>(i / 2);
    count_[i] = 1;
  }
  parent_[kRoot] = 0;
  count_[kRoot] = 0;
  for (int i = 1; i <= kLastInner; ++i) {
    left_[i] = static_cast<int16_t>(2 * i);
    right_[i] = static_cast<int16_t>(2 * i + 1);
  }
}

int TariffTree::Sibling(int node) const {
  const int parent = parent_[node];
  return left_[parent] == node ? right_[parent] : left_[parent];
}

void TariffTree::ReplaceChild(int parent, int old_child, int new_child) {
  if (left_[parent] == old_child) {
    left_[parent] = static_cast<int16_t>(new_child);
  } else {
    right_[parent] = static_cast<int16_t>(new_child);
  }
}

// Sets every count on the path from a's parent to the root to the sum of its
// two children; b is a's sibling.
void TariffTree::RecountUpward(int a, int b) {
  for (;;) {
    const int parent = parent_[a];
    count_[parent] = static_cast<uint16_t>(count_[a] + count_[b]);
    a = parent;
    if (a == kRoot) break;
    b = Sibling(a);
  }
  // Only meeting the value exactly halves; a root count that jumps over it
  // (the root is not recounted when a leaf under it is counted) does not.
  if (count_[kRoot] == kHalvingCount) {
    for (int i = 1; i <= kNodeCount; ++i) count_[i] = static_cast<uint16_t>(count_[i] / 2);
  }
}

void TariffTree::Update(int symbol) {
  int a = LeafOf(symbol);
  ++count_[a];
  if (parent_[a] == kRoot) return;
  int ua = parent_[a];
  RecountUpward(a, Sibling(a));
  do {
    const int uua = parent_[ua];
    const int b = Sibling(ua);  // a's uncle
    if (count_[a] > count_[b]) {
      // a and its uncle trade places; the uncle's new sibling is c.
      ReplaceChild(uua, b, a);
      ReplaceChild(ua, a, b);
      parent_[b] = static_cast<int16_t>(ua);
      parent_[a] = static_cast<int16_t>(uua);
      const int c = Sibling(b);
      RecountUpward(b, c);
      a = b;
    }
    a = parent_[a];
    ua = parent_[a];
  } while (ua != kRoot);
}

}  // namespace costnl

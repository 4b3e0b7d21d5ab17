/*
 * Advances a level's search by one entry per call, opening it when a pass begins, and tells real
 * subdirectories from the dot entries.
 */
#include "treetools/tree_walk.h"

#include "treetools/tree_report.h"

namespace treetools {

bool WalkLevel::Step(uint8_t mask) {
  uint16_t rc = started ? search.Next() : search.First(listing, mask);
  started = true;
  // A failed search returns without asking KeepWalking.
  return rc == 0 && KeepWalking();
}

bool IsSubdirectory(const platform::FileInfo& entry) {
  return (entry.attributes & platform::attr::kDirectory) != 0 && entry.name != "." && entry.name != "..";
}

}  // namespace treetools

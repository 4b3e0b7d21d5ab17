/*
 * Moves the search of a single directory level forward, and works out the shown path of a top
 * where text alone cannot resolve "..".
 */
#include "treetools/tree_walk.h"

#include <algorithm>

#include "platform/dos/dos_path.h"
#include "treetools/tree_report.h"

namespace treetools {

bool WalkLevel::Step(uint8_t mask) {
  uint16_t rc = started ? search.Next() : search.First(listing, mask);
  started = true;
  // A search that finds nothing ends the pass before KeepWalking is asked.
  return rc == 0 && KeepWalking();
}

std::string KernelShownPath(std::string_view typed, const platform::DirListing& top) {
  const platform::DosPathParts parts = platform::SplitDosPath(typed);
  const auto dot_dot = std::find(parts.components.begin(), parts.components.end(), "..");
  const auto named = std::find_if(parts.components.begin(), dot_dot, [](const std::string& c) { return c != "."; });
  // "a\..\b" goes on to the kernel; ".\..\b" has only "." before its ".." and gives "".
  if (dot_dot == parts.components.end() || named == dot_dot) return "";
  std::string path = top.KernelPath();
  if (path.empty()) return "";
  std::replace(path.begin(), path.end(), '/', '\\');
  // "/a/b" becomes "C:\a\b\", while "/" gains no second "\".
  return "C:" + path + (path.ends_with('\\') ? "" : "\\");
}

bool IsSubdirectory(const platform::FileInfo& entry) {
  return (entry.attributes & platform::attr::kDirectory) != 0 && entry.name != "." && entry.name != "..";
}

}  // namespace treetools

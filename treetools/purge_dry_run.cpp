#include "treetools/purge_dry_run.h"

#include <map>
#include <string>
#include <vector>

#include "platform/terminal/type_ahead.h"
#include "platform/walk/failure_reason.h"
#include "shared/format.h"
#include "treetools/tree_walk.h"

namespace treetools {

namespace {

constexpr uint8_t kEveryEntry = 63;

// What the dry run knows of a folder it has entered.
struct FolderState {
  int may_empty = 0;  // 0, or why its entries could not be deleted
  bool keeps = false;  // something in it would stay
  // Subfolders that would stay, and why: a reason to name, or
  // failure::kKeptEntries when they keep what is inside them.
  std::map<std::string, int> kept_subfolders;
};

}  // namespace

DryRunOutcome DryRunTree(platform::DirListing top, const std::string& shown, FailureReport& report) {
  DryRunOutcome outcome;
  TreeTotals& totals = outcome.would_go;
  TreeWalk walk(shown);
  std::vector<FolderState> folders;
  auto enter = [&](platform::DirListing listing) {
    WritePath(attribute::kLightGrey, shared::StripTrailingBackslash(walk.Path()));
    WriteLine(attribute::kLightGrey, "");
    folders.push_back({listing.MayEmpty(), false, {}});
    walk.Enter(std::move(listing));
  };
  const platform::DirListing top_listing = top;
  bool top_keeps = false;
  enter(std::move(top));
  while (!walk.Done()) {
    report.ShowNew();
    WalkLevel& level = walk.Current();
    FolderState& here = folders.back();
    if (!level.Step(kEveryEntry)) {
      if (level.pass == 0) {
        level.NextPass();
        continue;
      }
      const bool kept = here.keeps;
      folders.pop_back();
      walk.Leave();
      if (walk.Done()) {
        top_keeps = kept;
      } else if (kept) {
        folders.back().kept_subfolders.emplace(walk.Current().search.FoundDiskName(), platform::failure::kKeptEntries);
      }
      continue;
    }
    const platform::FileInfo& entry = level.search.Found();
    if (level.pass == 0) {
      if (!IsSubdirectory(entry)) continue;
      int reason = platform::failure::kNone;
      platform::DirListing subdirectory = level.search.ReadFoundDirectory(nullptr, &reason);
      if (reason != platform::failure::kNone) {
        // Not read (or a mount point, never entered): it stays, for that reason.
        here.kept_subfolders.emplace(level.search.FoundDiskName(), reason);
        if (reason == platform::failure::kMountPoint) continue;
      }
      walk.FoundPath();
      enter(std::move(subdirectory));
    } else if (entry.name == "." || entry.name == "..") {
      continue;
    } else if (auto kept = here.kept_subfolders.find(level.search.FoundDiskName());
               IsSubdirectory(entry) && kept != here.kept_subfolders.end()) {
      here.keeps = true;
      if (kept->second != platform::failure::kKeptEntries) report.Add(walk.FoundDiskPath(), kept->second);
    } else if (here.may_empty != 0) {
      here.keeps = true;
      report.Add(walk.FoundDiskPath(), here.may_empty);
    } else if (IsSubdirectory(entry)) {
      ++totals.directories;
    } else if ((entry.attributes & platform::attr::kDirectory) == 0) {
      ++totals.files;
      totals.bytes += entry.size;
    }
  }
  // A key stopped the walk: the top stays, as it would in a removal.
  if (top_keeps || platform::KeyWaiting()) return outcome;
  if (const int reason = top_listing.MayRemoveSelf(); reason != 0) {
    report.Add("", reason);
    return outcome;
  }
  ++totals.directories;
  outcome.everything = true;
  return outcome;
}

}  // namespace treetools

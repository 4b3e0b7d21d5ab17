#pragma once
// The walkers' way down a tree, without recursion: one level for each
// directory on the path from the top, each with its listing, the search that
// goes through it and the end of its part of the shown path. Memory grows
// with the depth (and the widest directory), and a tree of any depth is
// walked in the order a recursive walk would take.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "platform/walk/dir_search.h"

namespace treetools {

struct WalkLevel {
  WalkLevel(platform::DirListing dir, size_t end_of_path, size_t end_of_disk_path)
      : listing(std::move(dir)), path_length(end_of_path), disk_path_length(end_of_disk_path) {}

  // The next entry of this pass that matches `mask` is in search.Found();
  // false at the end of the pass or when a key is waiting.
  bool Step(uint8_t mask);
  // The next pass goes through the same directory again.
  void NextPass() {
    ++pass;
    started = false;
  }

  platform::DirListing listing;
  platform::DirSearch search;
  size_t path_length;  // of the shown path of this directory, closing "\" included
  size_t disk_path_length;  // of DiskPath() for this directory
  int pass = 0;
  bool started = false;
};

class TreeWalk {
 public:
  explicit TreeWalk(std::string top_path) : path_(std::move(top_path)) {}

  bool Done() const { return levels_.empty(); }
  WalkLevel& Current() { return levels_.back(); }
  // The directory whose path Path() now shows becomes the current level.
  void Enter(platform::DirListing listing) {
    levels_.emplace_back(std::move(listing), path_.size(), disk_path_.size());
  }
  // Back to the level above; its search ends first.
  void Leave() { levels_.pop_back(); }

  // The shown path (ending in "\") of the current level's found entry,
  // which becomes Path().
  const std::string& FoundPath() {
    path_.resize(Current().path_length);
    path_ += Current().search.Found().name;
    path_ += '\\';
    disk_path_.resize(Current().disk_path_length);
    if (!disk_path_.empty()) disk_path_ += '/';
    disk_path_ += Current().search.FoundDiskName();
    return path_;
  }
  const std::string& Path() const { return path_; }
  // The names on disk from below the top to Path()'s directory, joined by
  // "/" ("" for the top), for messages.
  const std::string& DiskPath() const { return disk_path_; }
  // The same for the current level's found entry (a copy: for messages).
  std::string FoundDiskPath() const {
    std::string path = disk_path_.substr(0, levels_.back().disk_path_length);
    if (!path.empty()) path += '/';
    return path + levels_.back().search.FoundDiskName();
  }

 private:
  std::deque<WalkLevel> levels_;
  std::string path_;
  std::string disk_path_;
};

// A directory entry other than "." and "..".
bool IsSubdirectory(const platform::FileInfo& entry);

// The shown path (ending in "\") of a top read from `typed` whose ".."
// follows a name: as the kernel resolved it ("link\.." is the parent of the
// link's target, which no textual step tells); "" for any other top, or
// when the kernel cannot tell.
std::string KernelShownPath(std::string_view typed, const platform::DirListing& top);

}  // namespace treetools

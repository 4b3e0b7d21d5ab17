#pragma once
// One directory of a walk as read at one moment: the names and types
// (getdents), then each entry's mode and size (statx, never following a
// link; a subdirectory is examined when it is read). Several searches run
// over the same listing, so a walker that goes through a directory twice
// (subdirectories first, then the entries) reads it once.
//
// A walk stays on the file system of its top: a directory on which another
// file system (or another mount of this one) is mounted is a mount point,
// never read, changed or removed; reading it tells so.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/walk/dir_handles.h"
#include "platform/walk/dir_identity.h"
#include "platform/walk/failure_reason.h"

namespace platform::detail {

struct PendingRead;         // read_ahead.h
struct QueuedRemovalState;  // queued_removals.h

enum class EntryKind : uint8_t { Dot, DotDot, Directory, Regular, Link, Special, Unknown };

struct Entry {
  std::string disk_name;
  EntryKind kind = EntryKind::Unknown;
  uint8_t attributes = 0;  // the DOS attributes (dir_search.h)
  mutable bool mount_point = false;  // known from statx, or from reading it
  mode_t mode = 0;  // 0 when the entry was not examined
  uint64_t size = 0;
  uint64_t inode = 0;  // as the directory gives it
  int examine_reason = failure::kNone;  // why statx failed
  // Readahead of a subdirectory; taken (and dropped) by the one walker that
  // owns the listing (Listing::readahead_mutex).
  mutable std::shared_ptr<PendingRead> ahead;
  // The queued removals of the subdirectory as the walker read it, or why
  // it could not be read.
  mutable std::shared_ptr<QueuedRemovalState> walked;
  mutable int read_reason = failure::kNone;
};

// What every directory of one walk shares.
struct WalkContext {
  dev_t device = 0;  // the file system of the walk's top
  // Only what a search for ordinary files finds is examined (WalkOptions).
  bool ordinary_files_only = false;
  // Directories are read without changing their access times (WalkOptions).
  bool keep_access_times = false;

  // Whether a directory on `on_device` leaves the walk: another file system,
  // or one mounted on it.
  bool Leaves(dev_t on_device, bool mount_root) const { return on_device != device || mount_root; }
};

struct Listing {
  Listing() = default;
  Listing(const Listing&) = delete;
  Listing& operator=(const Listing&) = delete;

  DirPtr dir;
  WalkContext walk;
  // Its place in the walk: the indexes of the entries that lead to it from
  // the top, each as 4 bytes, highest first, so that comparing two orders
  // as strings tells which directory a depth-first walk comes to first.
  // Only the first kOrderLevels levels count (below them, directories of
  // one branch are taken in any order), so that memory stays linear in
  // the depth.
  std::string order;
  std::vector<Entry> entries;  // "." and ".." first, except in the root
  size_t subdirectories = 0;   // entries that are directories, "." and ".." aside
  bool is_root = false;
  bool background = false;  // read by a worker
  mutable bool walked = false;  // handed to a walker (not only read ahead)
  // Entries before this one have had their turn for the readahead: taken
  // by a worker, or by the walker. Guarded by readahead_mutex, with each
  // entry's `ahead`.
  mutable std::mutex readahead_mutex;
  mutable size_t readahead_scanned = 0;
};

// The levels of a directory's place in the walk that order the readahead.
constexpr size_t kOrderLevels = 64;

// Entries of one directory past which the workers help to examine them.
constexpr size_t kSharedExamination = 1024;

// The entries of the directory `dir` (whose descriptor `fd` is in use),
// examined (those of a wide directory by the workers too). One read in the
// `background` (by a worker) sends its subdirectories to the readahead.
std::shared_ptr<Listing> ReadEntries(const DirPtr& dir, int fd, const DirIdentity& identity, const WalkContext& walk,
                                     std::string order, uint16_t* error, int* reason, bool background);

// The directory `name` in `parent`, opened through it and read; a link or a
// mount point is not read. Null with the DOS error and the reason when it
// could not be read.
std::shared_ptr<Listing> ReadSubdirectory(const DirPtr& parent, const std::string& name, const WalkContext& walk,
                                          std::string order, uint16_t* error, int* reason, bool background);

// The order of the subdirectory at `index` in `listing`.
std::string ChildOrder(const Listing& listing, size_t index);

}  // namespace platform::detail

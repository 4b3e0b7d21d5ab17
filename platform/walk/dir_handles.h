#pragma once
// The open directories of a walk, bounded in number.
//
// Every directory is reached through the handle of the one it was found in,
// never by a path put together again: a name that holds "\" or ".." cannot
// lead anywhere else, and no path grows with the depth of the tree.
//
// A DirHandle stands for one directory of a walk: the handle of its parent
// and its name there, and its device and inode as first opened. Its
// descriptor is open while it is in use and for as long as the budget
// allows afterwards; when there are more, the least recently used of those
// not in use are closed. One that was closed is opened again from its
// parent's descriptor (itself opened again if need be) and must be the same
// directory as before (device and inode), else it counts as replaced and is
// not used. On the way back up a walk, a parent that was closed is opened
// through ".." of the child the walk leaves, which costs one call instead of
// a climb from the top.
//
// Taking a descriptor that is open, and giving it back, takes no lock: a
// handle counts its users, and one that closes a descriptor first takes it
// away and then looks whether a user came in the meantime (and if so puts it
// back), so the two never miss each other.
//
// The budget is the open-file limit (raised to its hard limit) less a
// reserve for the rest of the program, at most some thousands.

#include <sys/types.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/walk/dir_identity.h"

namespace platform::detail {

struct DirHandle;
using DirPtr = std::shared_ptr<DirHandle>;
struct QueuedRemovalState;  // queued_removals.h

struct DirHandle {
  DirHandle(DirPtr parent_dir, std::string name_in_parent, dev_t device, ino_t inode, bool is_top);
  DirHandle(const DirHandle&) = delete;
  DirHandle& operator=(const DirHandle&) = delete;
  ~DirHandle();

  DirPtr parent;           // null above the top
  const std::string name;  // in the parent; "" when not known (a top named "." or "..")
  const dev_t device;
  const ino_t inode;
  const bool is_top;
  // Shared with the entry of the directory in its parent's listing, which
  // outlives the handle when the walk has done with the directory.
  const std::shared_ptr<QueuedRemovalState> removals;

  std::atomic<int> fd{-1};
  std::atomic<unsigned> uses{0};
  std::atomic<uint64_t> last_used{0};  // a tick of the table's clock
  // Guarded by the handle table.
  bool permanent = false;  // never closed while the handle lives (the top and its parent)
  size_t open_index = 0;   // in the table's list of open handles
  bool listed_open = false;
};

// Whether `found` is the directory the handle stands for.
inline bool SameDirectory(const DirHandle& dir, const DirIdentity& found) {
  return dir.device == found.device && dir.inode == found.inode;
}

// Opens the directory `name` in `parent`, not following a link unless
// `follow_link`, and where the process may, without changing its access
// time when `keep_access_time`. The new handle is in use by the caller
// (Release it); its descriptor is in *fd.
DirPtr OpenChild(const DirPtr& parent, const std::string& name, bool follow_link, bool keep_access_time,
                 DirIdentity* identity, int* fd, int* err);

// Takes over an open descriptor as a handle that is never closed while it lives.
DirPtr AdoptPermanent(int fd, DirPtr parent, std::string name, const DirIdentity& identity, bool is_top);

// The handle's descriptor, opened again if it was closed; -1 with *err set
// when that fails. Each successful Use needs a Release.
int Use(DirHandle& dir, int* err);
void Release(DirHandle& dir);

// Holds a handle's descriptor for one scope.
class DirUse {
 public:
  explicit DirUse(DirHandle& dir) : dir_(dir), fd_(Use(dir, &err_)) {}
  ~DirUse() {
    if (fd_ >= 0) Release(dir_);
  }
  DirUse(const DirUse&) = delete;
  DirUse& operator=(const DirUse&) = delete;
  int fd() const { return fd_; }
  int error() const { return err_; }

 private:
  DirHandle& dir_;
  int err_ = 0;
  int fd_;
};

// On the way up: when the parent of `child` was closed, opens it through
// ".." of `child` (if still the same directory).
void ReopenParentThrough(DirHandle& child);

// Directories the handles may hold open at once.
size_t HandleBudget();

// When descriptors run out, an open closes idle handles, else waits for
// other threads to give some back: nothing is skipped for want of them.
// Within this scope the thread's opens give up at once instead (a read
// ahead, which the walker does again).
class SpeculativeOpens {
 public:
  SpeculativeOpens();
  ~SpeculativeOpens();
  SpeculativeOpens(const SpeculativeOpens&) = delete;
  SpeculativeOpens& operator=(const SpeculativeOpens&) = delete;
};

}  // namespace platform::detail

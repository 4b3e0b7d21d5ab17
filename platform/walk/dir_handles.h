#pragma once
// The open directories of the tree walkers (dir_search.h), bounded in number.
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

#include <pthread.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace platform::detail {

struct DirHandle;
using DirPtr = std::shared_ptr<DirHandle>;

// A mutex that spins for a moment before it sleeps. The walkers' locks are
// held for a few instructions, and a sleep and a wake on them cost far more
// (on a virtual machine above all).
class AdaptiveMutex {
 public:
  AdaptiveMutex() {
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_ADAPTIVE_NP);
    pthread_mutex_init(&mutex_, &attributes);
    pthread_mutexattr_destroy(&attributes);
  }
  ~AdaptiveMutex() { pthread_mutex_destroy(&mutex_); }
  AdaptiveMutex(const AdaptiveMutex&) = delete;
  AdaptiveMutex& operator=(const AdaptiveMutex&) = delete;
  void lock() { pthread_mutex_lock(&mutex_); }
  bool try_lock() { return pthread_mutex_trylock(&mutex_) == 0; }
  void unlock() { pthread_mutex_unlock(&mutex_); }

 private:
  pthread_mutex_t mutex_;
};

// STATX_ATTR_MOUNT_ROOT (Linux 5.8): a file system is mounted on the file.
constexpr uint64_t kMountRootAttribute = 0x2000;

// Whether statx tells that a file system is mounted on the file.
inline bool IsMountRoot(const struct statx& st) {
  return (st.stx_attributes_mask & st.stx_attributes & kMountRootAttribute) != 0;
}

// What a directory's queued removals need (dir_search.cpp): the work still
// to do inside it, and its own removal waiting for that.
struct QueuedRemovalState {
  std::mutex mutex;
  size_t pending = 0;  // queued deletion batches and directory removals inside
  // Its own removal from its parent, asked for while `pending` was not 0.
  struct Removal {
    DirPtr parent;
    std::string name;
    int read_reason = 0;
  };
  std::optional<Removal> waiting_removal;
  // Something inside could not be removed (and was reported).
  std::atomic<bool> kept{false};
};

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
  const std::shared_ptr<QueuedRemovalState> removals = std::make_shared<QueuedRemovalState>();

  std::atomic<int> fd{-1};
  std::atomic<unsigned> uses{0};
  std::atomic<uint64_t> last_used{0};  // a tick of the table's clock
  // Guarded by the handle table.
  bool permanent = false;  // never closed while the handle lives (the top and its parent)
  size_t open_index = 0;   // in the table's list of open handles
  bool listed_open = false;
};

// The device and inode of an open directory, and whether a file system is
// mounted on it. Returns false when it cannot be examined.
struct DirIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  mode_t mode = 0;
  bool mount_root = false;

  // The same directory: device and inode, whatever its mode.
  friend bool operator==(const DirIdentity& a, const DirIdentity& b) {
    return a.device == b.device && a.inode == b.inode;
  }
};
bool IdentityOf(int fd, DirIdentity* identity, int* err);

// Whether `found` is the directory the handle stands for.
inline bool SameDirectory(const DirHandle& dir, const DirIdentity& found) {
  return dir.device == found.device && dir.inode == found.inode;
}

// Opens the directory `name` in `parent`, not following a link unless
// `follow_link`. The new handle is in use by the caller (Release it); its
// descriptor is in *fd.
DirPtr OpenChild(const DirPtr& parent, const std::string& name, bool follow_link, DirIdentity* identity, int* fd,
                 int* err);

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

}  // namespace platform::detail

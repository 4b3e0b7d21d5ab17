/*
 * Keeps many directories usable with a limited number of descriptors. A DirHandle may lose its
 * descriptor while idle and is then opened again by name from its nearest open ancestor, with
 * device and inode compared to detect a replaced directory. Use pins a handle and Release unpins
 * it, so each successful Use needs one Release. The counts and the idle list live in one table
 * behind one mutex.
 */
#include "platform/dos/dir_handles.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/dos/dir_search.h"

namespace platform::detail {

namespace {

// Raises the soft limit to the hard one, then leaves some descriptors for the rest of the program.
// A limit of 1024 gives 1024 - 32 = 992, one of 40 gives 20; the result stays between 4 and 4096.
size_t BudgetFromLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return 16;
  if (limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
  const size_t allowed = static_cast<size_t>(std::min<rlim_t>(limit.rlim_cur, 1 << 20));
  const size_t reserve = allowed > 64 ? 32 : allowed / 2;
  return std::clamp<size_t>(allowed - reserve, 4, 4096);
}

struct HandleTable {
  std::mutex mutex;
  // Open, not in use and not permanent; the least recently used first.
  std::list<DirHandle*> idle;
  // Counts permanent and pinned descriptors too, though neither can be closed to get back under
  // the budget.
  size_t open = 0;
  const size_t budget = BudgetFromLimit();

  // The handle itself lives on; fd = -1 tells a later Use to open it again. The caller holds the
  // mutex, as for the other members.
  bool CloseOneIdle() {
    if (idle.empty()) return false;
    DirHandle* victim = idle.front();
    idle.pop_front();
    victim->idle_listed = false;
    close(victim->fd);
    victim->fd = -1;
    --open;
    return true;
  }

  void KeepWithinBudget() {
    // The budget is soft: when nothing is idle, the count may stay above it until an Unpin.
    while (open > budget && CloseOneIdle()) {
    }
  }

  // Takes over a newly opened descriptor and must see each one once, since it raises the count.
  void Register(DirHandle& dir, int fd, unsigned uses) {
    dir.fd = fd;
    dir.uses = uses;
    ++open;
    if (uses == 0 && !dir.permanent) ListIdle(dir);
    KeepWithinBudget();
  }

  void ListIdle(DirHandle& dir) {
    idle.push_back(&dir);
    dir.idle_position = std::prev(idle.end());
    dir.idle_listed = true;
  }

  void Pin(DirHandle& dir) {
    // Leaving the idle list is what protects a descriptor in use from CloseOneIdle.
    if (dir.uses++ == 0 && dir.idle_listed) {
      idle.erase(dir.idle_position);
      dir.idle_listed = false;
    }
  }

  void Unpin(DirHandle& dir) {
    // Going to the back of the list makes this handle the last candidate for closing.
    if (--dir.uses == 0 && !dir.permanent && dir.fd >= 0) ListIdle(dir);
    KeepWithinBudget();
  }
};

HandleTable& Table() {
  static HandleTable table;
  return table;
}

// openat that, when descriptors run out, closes idle handles and tries again.
int OpenAt(int at_fd, const char* name, int flags, int* err) {
  for (;;) {
    int fd = openat(at_fd, name, flags | O_CLOEXEC);
    if (fd >= 0) return fd;
    *err = errno;
    // Other errors would not go away by closing handles. Each retry has closed one idle handle, so
    // the loop ends when none is left.
    if (*err != EMFILE && *err != ENFILE) return -1;
    std::lock_guard lock(Table().mutex);
    if (!Table().CloseOneIdle()) return -1;
  }
}

bool SameDirectory(const DirHandle& dir, const DirIdentity& found) {
  return dir.device == found.device && dir.inode == found.inode;
}

// Opens `dir` again, and any closed directories above it, from the nearest
// open one down; `dir` is then in use. With the table locked.
bool ReopenLocked(HandleTable& table, DirHandle& dir, int* err) {
  // Collected from the bottom up and opened in reverse. If only a is open in a/b/c, the list is c,
  // b; b is opened through a, then c through b.
  std::vector<DirHandle*> closed{&dir};
  DirHandle* open_above = nullptr;
  for (DirHandle* up = dir.parent.get(); up; up = up->parent.get()) {
    if (up->fd >= 0) {
      open_above = up;
      break;
    }
    closed.push_back(up);
  }
  if (!open_above) {
    *err = EBADF;
    return false;
  }
  // Pinned because the CloseOneIdle below could otherwise close the very descriptor that the walk
  // starts from.
  table.Pin(*open_above);
  DirHandle* held = open_above;
  for (auto it = closed.rbegin(); it != closed.rend(); ++it) {
    DirHandle& next = **it;
    int fd = -1;
    if (next.name.empty()) {
      *err = EBADF;
    } else {
      constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
      fd = openat(held->fd, next.name.c_str(), kFlags);
      // OpenAt cannot be used here: it locks the table's mutex, which this thread already holds.
      if (fd < 0 && (errno == EMFILE || errno == ENFILE) && table.CloseOneIdle()) {
        fd = openat(held->fd, next.name.c_str(), kFlags);
      }
      if (fd < 0) *err = errno;
    }
    if (fd >= 0) {
      DirIdentity found;
      bool same = IdentityOf(fd, &found, err);
      // The name may by now lead to another directory, which must not pass for the old one.
      if (same && !SameDirectory(next, found)) {
        *err = failure::kReplaced;
        same = false;
      }
      if (!same) {
        close(fd);
        fd = -1;
      }
    }
    if (fd < 0) {
      table.Unpin(*held);
      return false;
    }
    // The new directory is registered in use before its parent is released, so it stays open for
    // the next step. The last one, dir, keeps this use for the caller.
    table.Register(next, fd, 1);
    table.Unpin(*held);
    held = &next;
  }
  return true;
}

}  // namespace

DirHandle::DirHandle(DirPtr parent_dir, std::string name_in_parent, dev_t device_number, ino_t inode_number,
                     bool top)
    : parent(std::move(parent_dir)), name(std::move(name_in_parent)), device(device_number), inode(inode_number),
      is_top(top) {}

DirHandle::~DirHandle() {
  {
    // The lock ends with this block, before the parents go, because their destructors take the
    // same mutex.
    HandleTable& table = Table();
    std::lock_guard lock(table.mutex);
    if (idle_listed) table.idle.erase(idle_position);
    if (fd >= 0) {
      close(fd);
      --table.open;
    }
  }
  // A long chain of parents that only this one held goes one by one, not
  // by recursion.
  DirPtr up = std::move(parent);
  while (up && up.use_count() == 1) {
    // The grandparent is moved out first, so the parent's destructor finds no chain of its own to
    // follow.
    DirPtr next = std::move(up->parent);
    up.reset();
    up = std::move(next);
  }
}

bool IdentityOf(int fd, DirIdentity* identity, int* err) {
  struct statx st{};
  if (statx(fd, "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_MODE | STATX_INO, &st) != 0) {
    *err = errno;
    return false;
  }
  identity->device = makedev(st.stx_dev_major, st.stx_dev_minor);
  identity->inode = st.stx_ino;
  identity->mode = st.stx_mode;
  // The mask says whether the attribute is reported at all; when it is not, the answer is false.
  identity->mount_root = (st.stx_attributes_mask & st.stx_attributes & kMountRootAttribute) != 0;
  return true;
}

DirPtr OpenChild(const DirPtr& parent, const std::string& name, bool follow_link, DirIdentity* identity, int* err) {
  DirUse use(*parent);
  if (use.fd() < 0) {
    *err = use.error();
    return nullptr;
  }
  int fd = OpenAt(use.fd(), name.c_str(), O_RDONLY | O_DIRECTORY | (follow_link ? 0 : O_NOFOLLOW), err);
  if (fd < 0) return nullptr;
  if (!IdentityOf(fd, identity, err)) {
    close(fd);
    return nullptr;
  }
  auto dir = std::make_shared<DirHandle>(parent, name, identity->device, identity->inode, false);
  HandleTable& table = Table();
  std::lock_guard lock(table.mutex);
  // Returned with one use already counted, which the caller has to release.
  table.Register(*dir, fd, 1);
  return dir;
}

DirPtr AdoptPermanent(int fd, DirPtr parent, std::string name, const DirIdentity& identity, bool is_top) {
  auto dir = std::make_shared<DirHandle>(std::move(parent), std::move(name), identity.device, identity.inode, is_top);
  // Set before Register, which would otherwise list the handle as idle and open to closing.
  dir->permanent = true;
  HandleTable& table = Table();
  std::lock_guard lock(table.mutex);
  table.Register(*dir, fd, 0);
  return dir;
}

// The descriptor stays valid until the matching Release. On -1 no use is held and nothing is to be
// released.
int Use(DirHandle& dir, int* err) {
  HandleTable& table = Table();
  std::lock_guard lock(table.mutex);
  if (dir.fd >= 0) {
    table.Pin(dir);
    return dir.fd;
  }
  return ReopenLocked(table, dir, err) ? dir.fd : -1;
}

void Release(DirHandle& dir) {
  HandleTable& table = Table();
  std::lock_guard lock(table.mutex);
  table.Unpin(dir);
}

// Uses an open child to regain its closed parent through "..", sparing a later walk from further
// up. A failure is silent, as Use can still open the parent by name.
void ReopenParentThrough(DirHandle& child) {
  HandleTable& table = Table();
  std::lock_guard lock(table.mutex);
  DirHandle* up = child.parent.get();
  if (!up || up->fd >= 0 || child.fd < 0) return;
  int fd = openat(child.fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0 && (errno == EMFILE || errno == ENFILE) && table.CloseOneIdle()) {
    fd = openat(child.fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  }
  if (fd < 0) return;
  DirIdentity found;
  int err = 0;
  if (!IdentityOf(fd, &found, &err) || !SameDirectory(*up, found)) {
    close(fd);  // moved elsewhere: the parent is opened by name when it is needed
    return;
  }
  // Registered without a use, so the parent is idle and may be closed again at once if the budget
  // is exceeded.
  table.Register(*up, fd, 0);
}

// Needs no lock, as the budget is fixed when the table is built.
size_t HandleBudget() { return Table().budget; }

}  // namespace platform::detail

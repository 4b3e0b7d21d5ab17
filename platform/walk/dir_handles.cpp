#include "platform/walk/dir_handles.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/walk/adaptive_mutex.h"
#include "platform/walk/failure_reason.h"
#include "platform/walk/queued_removals.h"

namespace platform::detail {

namespace {

constexpr int kReopenFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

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
  AdaptiveMutex mutex;
  std::vector<DirHandle*> open;  // handles with a descriptor
  std::atomic<uint64_t> clock{0};
  const size_t budget = BudgetFromLimit();

  void List(DirHandle& dir) {
    dir.open_index = open.size();
    dir.listed_open = true;
    open.push_back(&dir);
  }

  void Unlist(DirHandle& dir) {
    if (!dir.listed_open) return;
    open[dir.open_index] = open.back();
    open[dir.open_index]->open_index = dir.open_index;
    open.pop_back();
    dir.listed_open = false;
  }

  // Closes the descriptor of a handle that is not in use; false when a user
  // came in meanwhile (it keeps the descriptor).
  bool TryClose(DirHandle& dir) {
    if (dir.permanent || dir.uses.load() != 0) return false;
    const int fd = dir.fd.exchange(-1);
    if (fd < 0) return false;
    if (dir.uses.load() != 0) {
      dir.fd.store(fd);
      return false;
    }
    close(fd);
    Unlist(dir);
    return true;
  }

  // Closes the least recently used handles not in use, `count` at most.
  size_t CloseIdle(size_t count) {
    std::vector<DirHandle*> idle;
    for (DirHandle* d : open) {
      if (!d->permanent && d->uses.load(std::memory_order_relaxed) == 0) idle.push_back(d);
    }
    count = std::min(count, idle.size());
    std::partial_sort(idle.begin(), idle.begin() + static_cast<long>(count), idle.end(),
                      [](DirHandle* a, DirHandle* b) { return a->last_used.load() < b->last_used.load(); });
    size_t closed = 0;
    for (size_t i = 0; i < count; ++i) closed += TryClose(*idle[i]) ? 1 : 0;
    return closed;
  }

  // Over the budget, a sixteenth of it goes at once, so that a walk deeper
  // than the budget does not look for the oldest at every step.
  void KeepWithinBudget() {
    if (open.size() > budget) CloseIdle(open.size() - budget + budget / 16);
  }

  void Register(DirHandle& dir, int fd, unsigned uses) {
    dir.uses.store(uses);
    dir.last_used.store(clock.fetch_add(1, std::memory_order_relaxed), std::memory_order_relaxed);
    dir.fd.store(fd);
    List(dir);
    KeepWithinBudget();
  }
};

HandleTable& Table() {
  static HandleTable table;
  return table;
}

// Opens given up on at once when descriptors run out (SpeculativeOpens).
thread_local bool speculative = false;

// How long an open waits for descriptors that other threads give back,
// in steps of kDescriptorWaitMicros.
constexpr int kDescriptorWaitMicros = 200;
constexpr int kDescriptorWaitSteps = 25000;  // 5 seconds

bool OutOfDescriptors(int err) { return err == EMFILE || err == ENFILE; }

// openat that, when descriptors run out, closes idle handles and tries
// again; with none idle, waits for other threads to give some back (unless
// speculative), so that nothing is skipped for want of them.
int OpenAt(int at_fd, const char* name, int flags, int* err) {
  for (int step = 0;; ++step) {
    int fd = openat(at_fd, name, flags | O_CLOEXEC);
    if (fd >= 0) return fd;
    *err = errno;
    if (!OutOfDescriptors(*err)) return -1;
    {
      std::lock_guard lock(Table().mutex);
      if (Table().CloseIdle(1) > 0) continue;
    }
    if (speculative || step >= kDescriptorWaitSteps) return -1;
    usleep(kDescriptorWaitMicros);
  }
}

// openat with the table locked: when descriptors run out, closes idle
// handles and tries again. Returns -1 with errno set (Use waits, unlocked).
int OpenAtLocked(HandleTable& table, int at_fd, const char* name, int flags) {
  for (;;) {
    int fd = openat(at_fd, name, flags);
    if (fd >= 0 || !OutOfDescriptors(errno) || table.CloseIdle(1) == 0) return fd;
  }
}

// The descriptor of `dir` for one more user, with the table locked: as it
// is, or opened again together with any closed directories above it, from
// the nearest open one down.
int UseLocked(HandleTable& table, DirHandle& dir, int* err) {
  dir.uses.fetch_add(1);
  if (int fd = dir.fd.load(); fd >= 0) return fd;
  dir.uses.fetch_sub(1);

  std::vector<DirHandle*> closed{&dir};
  DirHandle* open_above = nullptr;
  for (DirHandle* up = dir.parent.get(); up; up = up->parent.get()) {
    up->uses.fetch_add(1);
    if (up->fd.load() >= 0) {
      open_above = up;
      break;
    }
    up->uses.fetch_sub(1);
    closed.push_back(up);
  }
  if (!open_above) {
    *err = EBADF;
    return -1;
  }
  DirHandle* held = open_above;
  for (auto it = closed.rbegin(); it != closed.rend(); ++it) {
    DirHandle& next = **it;
    int fd = -1;
    if (next.name.empty()) {
      *err = EBADF;
    } else {
      fd = OpenAtLocked(table, held->fd.load(), next.name.c_str(), kReopenFlags);
      if (fd < 0) *err = errno;
    }
    if (fd >= 0) {
      DirIdentity found;
      bool same = IdentityOf(fd, &found, err);
      if (same && !SameDirectory(next, found)) {
        *err = failure::kReplaced;
        same = false;
      }
      if (!same) {
        close(fd);
        fd = -1;
      }
    }
    held->uses.fetch_sub(1);
    if (fd < 0) return -1;
    table.Register(next, fd, 1);
    held = &next;
  }
  return dir.fd.load();
}

}  // namespace

DirHandle::DirHandle(DirPtr parent_dir, std::string name_in_parent, dev_t device_number, ino_t inode_number,
                     bool top)
    : parent(std::move(parent_dir)), name(std::move(name_in_parent)), device(device_number), inode(inode_number),
      is_top(top), removals(std::make_shared<QueuedRemovalState>()) {}

DirHandle::~DirHandle() {
  {
    HandleTable& table = Table();
    std::lock_guard lock(table.mutex);
    table.Unlist(*this);
  }
  if (int descriptor = fd.exchange(-1); descriptor >= 0) close(descriptor);
  // A long chain of parents that only this one held goes one by one, not
  // by recursion.
  DirPtr up = std::move(parent);
  while (up && up.use_count() == 1) {
    DirPtr next = std::move(up->parent);
    up.reset();
    up = std::move(next);
  }
}

DirPtr OpenChild(const DirPtr& parent, const std::string& name, bool follow_link, bool keep_access_time,
                 DirIdentity* identity, int* fd, int* err) {
  DirUse use(*parent);
  if (use.fd() < 0) {
    *err = use.error();
    return nullptr;
  }
  const int flags = O_RDONLY | O_DIRECTORY | (follow_link ? 0 : O_NOFOLLOW);
  // O_NOATIME is the owner's (or root's) to ask for: refused, the directory is read as any other.
  *fd = keep_access_time ? OpenAt(use.fd(), name.c_str(), flags | O_NOATIME, err) : -1;
  if (*fd < 0) *fd = OpenAt(use.fd(), name.c_str(), flags, err);
  if (*fd < 0) return nullptr;
  if (!IdentityOf(*fd, identity, err)) {
    close(*fd);
    return nullptr;
  }
  auto dir = std::make_shared<DirHandle>(parent, name, identity->device, identity->inode, false);
  HandleTable& table = Table();
  std::lock_guard lock(table.mutex);
  table.Register(*dir, *fd, 1);
  return dir;
}

DirPtr AdoptPermanent(int fd, DirPtr parent, std::string name, const DirIdentity& identity, bool is_top) {
  auto dir = std::make_shared<DirHandle>(std::move(parent), std::move(name), identity.device, identity.inode, is_top);
  dir->permanent = true;
  HandleTable& table = Table();
  std::lock_guard lock(table.mutex);
  table.Register(*dir, fd, 0);
  return dir;
}

int Use(DirHandle& dir, int* err) {
  for (int step = 0;; ++step) {
    dir.uses.fetch_add(1);
    if (int fd = dir.fd.load(); fd >= 0) return fd;
    dir.uses.fetch_sub(1);
    HandleTable& table = Table();
    {
      std::lock_guard lock(table.mutex);
      if (const int fd = UseLocked(table, dir, err); fd >= 0) return fd;
    }
    if (!OutOfDescriptors(*err) || speculative || step >= kDescriptorWaitSteps) return -1;
    usleep(kDescriptorWaitMicros);
  }
}

void Release(DirHandle& dir) {
  dir.last_used.store(Table().clock.fetch_add(1, std::memory_order_relaxed), std::memory_order_relaxed);
  dir.uses.fetch_sub(1, std::memory_order_release);
}

void ReopenParentThrough(DirHandle& child) {
  DirHandle* up = child.parent.get();
  if (!up || up->fd.load(std::memory_order_relaxed) >= 0) return;
  HandleTable& table = Table();
  std::lock_guard lock(table.mutex);
  child.uses.fetch_add(1);  // so that it stays open while the parent is opened through it
  const int child_fd = child.fd.load();
  int fd = -1;
  if (up->fd.load() < 0 && child_fd >= 0) fd = OpenAtLocked(table, child_fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  child.uses.fetch_sub(1);
  if (fd < 0) return;
  DirIdentity found;
  int err = 0;
  if (!IdentityOf(fd, &found, &err) || !SameDirectory(*up, found)) {
    close(fd);  // moved elsewhere: the parent is opened by name when it is needed
    return;
  }
  table.Register(*up, fd, 0);
}

size_t HandleBudget() { return Table().budget; }

SpeculativeOpens::SpeculativeOpens() { speculative = true; }
SpeculativeOpens::~SpeculativeOpens() { speculative = false; }

}  // namespace platform::detail

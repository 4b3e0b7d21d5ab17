/*
 * Deletes the files and directories that a walk has queued, in an order that empties a directory
 * before removing it. Names gather in one batch per directory, and each directory's `pending`
 * count rises when a batch is begun or a subdirectory's removal is parked. `Run` does the
 * deletions, then lowers the count, and the job that brings it to 0 returns the parked removal,
 * now due. A failure sets `kept` on the directory it happened in, which travels upward one removal
 * at a time. The tallies and the failure hook are shared by the whole process.
 */
#include "platform/walk/queued_removals.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "platform/walk/worker_pool.h"

namespace platform {

namespace {

using detail::DirHandle;
using detail::DirRemoval;
using detail::QueuedRemovalState;

// Nothing here resets these totals, so the share of one walk is the difference between two
// tallies.
std::atomic<uint64_t> removed_files{0};
std::atomic<uint64_t> removed_bytes{0};
std::atomic<uint64_t> removed_directories{0};

std::mutex failure_hook_mutex;
std::function<void(const RemovalFailure&)> failure_hook;

// The names from below the top down to `dir`, joined by "/".
std::string PathBelowTop(const DirHandle& dir) {
  std::vector<const std::string*> names;
  // Climbs from `dir` and stops before the top, so the names come out deepest first and are joined
  // in reverse.
  for (const DirHandle* d = &dir; d && !d->is_top; d = d->parent.get()) names.push_back(&d->name);
  std::string path;
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    if (!path.empty()) path += '/';
    path += **it;
  }
  return path;
}

std::string PathOf(const DirHandle& dir, std::string_view name) {
  std::string path = PathBelowTop(dir);
  if (!path.empty()) path += '/';
  path += name;
  return path;
}

void ReportFailure(const DirHandle& dir, std::string_view name, int reason) {
  RemovalFailure failure{PathOf(dir, name), reason};
  // The hook runs with this mutex held, which keeps calls apart; a hook must not call
  // SetRemovalFailureHook, which locks the same mutex.
  std::lock_guard lock(failure_hook_mutex);
  if (failure_hook) failure_hook(failure);
}

// One queued job inside `dir` is done; returns its own removal if that was
// waiting for the last one.
std::optional<DirRemoval> FinishOneInside(const std::shared_ptr<QueuedRemovalState>& dir) {
  std::lock_guard lock(dir->mutex);
  // With a batch and a parked subdirectory removal inside, the count is 2: the first to finish
  // makes it 1 and returns nothing, the second makes it 0 and releases the removal.
  if (--dir->pending != 0 || !dir->waiting_removal) return std::nullopt;
  auto& waiting = *dir->waiting_removal;
  std::optional<DirRemoval> due =
      DirRemoval{std::move(waiting.parent), std::move(waiting.name), dir, waiting.read_reason, false};
  dir->waiting_removal.reset();
  return due;
}

void CountInside(QueuedRemovalState& dir) {
  std::lock_guard lock(dir.mutex);
  ++dir.pending;
}

}  // namespace

void SetRemovalFailureHook(std::function<void(const RemovalFailure&)> hook) {
  std::lock_guard lock(failure_hook_mutex);
  failure_hook = std::move(hook);
}

void FinishQueuedRemovals() { detail::Workers().Finish(); }

RemovalTally QueuedRemovalsDone() {
  return {removed_files.load(), removed_bytes.load(), removed_directories.load()};
}

namespace detail {

namespace {

EraseBatch& BatchFor(std::unique_ptr<EraseBatch>& batch, const DirPtr& dir) {
  if (!batch) {
    batch = std::make_unique<EraseBatch>();
    batch->dir = dir;
    CountInside(*dir->removals);  // from the first name on, so that the directory's removal waits for it
  }
  return *batch;
}

}  // namespace

void QueueErasure(std::unique_ptr<EraseBatch>& batch, const DirPtr& dir, const std::string& name, uint64_t size,
                  uint64_t inode) {
  EraseBatch& gathered = BatchFor(batch, dir);
  gathered.names.append(name);
  gathered.names.push_back('\0');
  gathered.sizes.push_back(size);
  gathered.inodes.push_back(inode);
}

void FlushErasures(std::unique_ptr<EraseBatch>& batch) {
  if (!batch) return;
  // The count taken when the batch began stays until `Run` ends; the next name starts and counts a
  // new batch.
  Workers().Submit(std::move(*batch));
  batch.reset();
}

void QueueDirectoryRemoval(std::unique_ptr<EraseBatch>& batch, DirRemoval removal) {
  if (removal.self) {
    std::lock_guard lock(removal.self->mutex);
    if (removal.self->pending > 0) {
      // Counts in the parent before `removal.parent` is moved away, so that the parent's own
      // removal waits for this one. Locks are taken child first, then parent.
      CountInside(*removal.parent->removals);
      removal.self->waiting_removal = {std::move(removal.parent), std::move(removal.name), removal.read_reason};
      return;
    }
  }
  const DirPtr parent = removal.parent;
  BatchFor(batch, parent).directories.push_back(std::move(removal));
}

int RemoveDirectoryIn(const DirUse& parent, const std::string& name, const QueuedRemovalState* dir,
                      int read_reason) {
  if (dir && dir->kept.load()) return failure::kKeptEntries;
  if (parent.fd() < 0) return parent.error();
  if (unlinkat(parent.fd(), name.c_str(), AT_REMOVEDIR) == 0) return 0;
  const int reason = errno;
  const bool not_empty = reason == ENOTEMPTY || reason == EEXIST;
  return not_empty && read_reason != failure::kNone ? read_reason : reason;
}

namespace {

// Removes a directory that nothing queued inside it waits for, from its
// parent (in use, or why not).
void RemoveDue(const DirUse& parent, DirRemoval& removal) {
  const int reason = removal.mount_point
                         ? failure::kMountPoint
                         : RemoveDirectoryIn(parent, removal.name, removal.self.get(), removal.read_reason);
  if (reason == 0) {
    removed_directories.fetch_add(1, std::memory_order_relaxed);
  } else {
    // Set before the job's count is dropped, so the parent's own removal finds it. That removal
    // then fails with kKeptEntries, which marks the next directory up without a second report.
    removal.parent->removals->kept = true;
    if (reason != failure::kKeptEntries) ReportFailure(*removal.parent, removal.name, reason);
  }
}

}  // namespace

std::optional<DirRemoval> Run(EraseBatch& batch) {
  struct Erasure {
    uint64_t inode;
    const char* name;
    uint64_t size;
  };
  std::vector<Erasure> erasures;
  erasures.reserve(batch.sizes.size());
  const char* name = batch.names.c_str();
  for (size_t i = 0; i < batch.sizes.size(); ++i) {
    erasures.push_back({batch.inodes[i], name, batch.sizes[i]});
    // Steps over the name and its NUL: for "a", "bc" the names start at offsets 0 and 2.
    name += std::strlen(name) + 1;
  }
  if (erasures.size() >= EraseBatch::kInodeOrderFrom) {
    std::sort(erasures.begin(), erasures.end(), [](const Erasure& a, const Erasure& b) { return a.inode < b.inode; });
  }
  DirUse use(*batch.dir);
  uint64_t files = 0, bytes = 0;
  for (const Erasure& erasure : erasures) {
    // When the directory could not be opened, each name fails with that same error.
    int reason = use.fd() < 0 ? use.error() : (unlinkat(use.fd(), erasure.name, 0) == 0 ? 0 : errno);
    if (reason == 0) {
      ++files;
      bytes += erasure.size;
    } else {
      batch.dir->removals->kept = true;
      ReportFailure(*batch.dir, erasure.name, reason);
    }
  }
  removed_files.fetch_add(files, std::memory_order_relaxed);
  removed_bytes.fetch_add(bytes, std::memory_order_relaxed);
  for (DirRemoval& removal : batch.directories) RemoveDue(use, removal);
  return FinishOneInside(batch.dir->removals);
}

std::optional<DirRemoval> Run(DirRemoval& removal) {
  {
    // The block destroys `use` before the count is dropped; `removal.parent` is not moved from, so
    // it still serves below.
    DirUse use(*removal.parent);
    RemoveDue(use, removal);
  }
  return FinishOneInside(removal.parent->removals);
}

}  // namespace detail

}  // namespace platform

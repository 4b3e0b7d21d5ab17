#pragma once
// The removals that a walk queues (DirSearch::QueueEraseFound and
// QueueRemoveFoundDirectory), carried out by the worker threads
// (worker_pool.h), or by the walker when there are none or they are behind.
//
// The names to delete in one directory go in one batch, with the removals
// of its subdirectories that are due by then, so that one thread does a
// directory's deletions (several threads deleting in one directory wait
// for each other in the kernel) and deletions in several directories
// overlap with the walk. Each directory counts the jobs
// queued inside it; its own removal from its parent, asked for while that
// count is not 0, waits beside it and becomes due with the last of them. A
// removal that fails marks the directory it was in as keeping entries, so
// that no removal of that directory is tried (it is not empty, and saying
// so once for what is inside is enough).

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/walk/dir_handles.h"
#include "platform/walk/failure_reason.h"

namespace platform {

// An entry that a queued removal could not remove.
struct RemovalFailure {
  std::string path;  // below the walk's top: the names on disk joined by "/"
  int reason = failure::kNone;
};

// What the queued removals have removed so far.
struct RemovalTally {
  uint64_t files = 0;  // files, links, devices, FIFOs and sockets
  uint64_t bytes = 0;  // their sizes
  uint64_t directories = 0;
};

// Called for each queued removal that failed, from the thread that tried it,
// one call at a time.
void SetRemovalFailureHook(std::function<void(const RemovalFailure&)> hook);
// Waits until every queued removal is done (this thread helps with them).
void FinishQueuedRemovals();
RemovalTally QueuedRemovalsDone();

namespace detail {

// What a directory's queued removals need: the work still to do inside it,
// and its own removal waiting for that.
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

// A directory to remove from its parent once everything queued inside it is done.
struct DirRemoval {
  DirPtr parent;
  std::string name;
  std::shared_ptr<QueuedRemovalState> self;  // null when it was not read
  int read_reason = failure::kNone;
  bool mount_point = false;
};

// Names to delete in one directory, handed to a worker in one piece: each
// name followed by a NUL, and the sizes and inode numbers in the same
// order; then the subdirectories to remove that were due when they were
// queued. Many names are deleted in the order of their inodes, which
// spares a file system that keeps its inodes in tables (ext4) from
// visiting a table block again for each name, as the directory's order
// (a hash) would make it.
struct EraseBatch {
  static constexpr size_t kInodeOrderFrom = 1000;

  DirPtr dir;
  std::string names;
  std::vector<uint64_t> sizes;
  std::vector<uint64_t> inodes;
  std::vector<DirRemoval> directories;
};

// Adds the entry `name` of `dir` (`size` bytes, inode `inode`) to the
// deletions gathered in `batch`, which its first name starts.
void QueueErasure(std::unique_ptr<EraseBatch>& batch, const DirPtr& dir, const std::string& name, uint64_t size,
                  uint64_t inode);
// Hands the deletions gathered in `batch` to the workers.
void FlushErasures(std::unique_ptr<EraseBatch>& batch);
// Queues the removal of a directory: with the deletions gathered in `batch`
// when nothing queued inside it waits, else when what is queued inside it is done.
void QueueDirectoryRemoval(std::unique_ptr<EraseBatch>& batch, DirRemoval removal);

// Removes the directory `name` from the directory `parent` (in use, or why
// not); 0 or the reason it stays. One that kept entries which could not be
// removed is not tried. One that could not be read (`read_reason`) and is
// not empty tells why it could not be read.
int RemoveDirectoryIn(const DirUse& parent, const std::string& name, const QueuedRemovalState* dir,
                      int read_reason);

// Carries out a job; returns the removal of a directory that was waiting
// for it, now due.
std::optional<DirRemoval> Run(EraseBatch& batch);
std::optional<DirRemoval> Run(DirRemoval& removal);

}  // namespace detail

}  // namespace platform

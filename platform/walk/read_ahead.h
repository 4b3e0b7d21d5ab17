#pragma once
// Subdirectories read ahead of the walker by the workers (worker_pool.h),
// nearest first, so that a depth-first walk seldom waits for the file
// system: in each directory on its way down, and of a directory as soon as
// it is read in the background. Readahead is bounded: some hundred listings
// per level of the walk's path, a quarter of a million names read ahead in
// all, and a share of the open directories, so memory grows with the depth
// and the widest directory, never with the size of the tree.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/walk/dir_handles.h"
#include "platform/walk/listing.h"

namespace platform::detail {

// Subdirectories read ahead in each directory on the walker's way down, and
// of a directory read in the background. The more that waits read, the less
// often a worker sleeps and must be woken (dear on a virtual machine);
// kReadaheadEntries caps the names held.
constexpr size_t kReadaheadPerLevel = 512;
constexpr size_t kReadaheadOnRead = 64;
constexpr size_t kReadaheadEntries = size_t{1} << 18;

// One subdirectory to read ahead. The walker that comes to it first claims
// it and reads it itself unless it is done.
struct PendingRead {
  enum class State { Queued, Reading, Done, Claimed };

  PendingRead(DirPtr parent_dir, std::string name, WalkContext context);
  ~PendingRead();
  PendingRead(const PendingRead&) = delete;
  PendingRead& operator=(const PendingRead&) = delete;

  DirPtr parent;
  std::string disk_name;
  WalkContext walk;
  std::mutex mutex;
  State state = State::Queued;
  std::shared_ptr<Listing> result;
  size_t entries = 0;  // of the result, while it waits here
  uint16_t error = 0;
  int reason = failure::kNone;
};

// A read on the workers' stack.
struct QueuedRead {
  std::weak_ptr<PendingRead> read;
  const DirHandle* directory;  // that it is in; compared, never followed
};

// The next subdirectories of `listing` to read ahead, in order, until
// `ahead` of them wait for the walker, `listings_allowed` listings wait in
// all, or the names read ahead reach kReadaheadEntries. Each one's entry
// holds it from now on.
std::vector<QueuedRead> MarkReadsAhead(const Listing& listing, size_t ahead, size_t listings_allowed);

// Reads a queued subdirectory, in a worker, unless the walker claimed it.
void ReadAhead(PendingRead& read);

// The walker's subdirectory `entry` of `listing`: as read ahead when that
// is done, else read here.
std::shared_ptr<Listing> TakeSubdirectory(const Listing& listing, const Entry& entry, uint16_t* error, int* reason);

}  // namespace platform::detail

#pragma once
// Subdirectories read ahead of the walker by the workers (worker_pool.h),
// in the order the walk comes to them, so that a depth-first walk seldom
// waits for the file system. Every directory read, by the walker or a
// worker, joins the readahead's frontier with its subdirectories; a worker
// that looks for a read takes, of every directory on the frontier, the
// next subdirectory that the walk comes to first, at whatever depth. (The
// first subdirectory of one the walker read itself is left to the walker,
// which enters it at once.)
//
// Readahead is bounded: a quarter of the open directories' budget in
// listings and kReadaheadEntries names read ahead and not yet taken by the
// walker, so memory grows with the depth and the widest directory, never
// with the size of the tree.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/walk/dir_handles.h"
#include "platform/walk/listing.h"

namespace platform::detail {

constexpr size_t kReadaheadEntries = size_t{1} << 18;

// One subdirectory that a worker reads ahead. The walker that comes to it
// while the worker is at it waits for that read rather than doing it again.
struct PendingRead {
  PendingRead(DirPtr parent_dir, std::string name, WalkContext context, std::string walk_order);
  ~PendingRead();
  PendingRead(const PendingRead&) = delete;
  PendingRead& operator=(const PendingRead&) = delete;

  DirPtr parent;
  std::string disk_name;
  WalkContext walk;
  std::string order;  // its place in the walk (Listing::order)
  // The fields below belong to the worker until it sets `done`.
  std::atomic<bool> done{false};
  std::shared_ptr<Listing> result;
  size_t entries = 0;  // of the result, while it waits here
  uint16_t error = 0;
  int reason = failure::kNone;
};

// Whether another listing may be read ahead now: `listings_allowed` wait
// for the walker at most, and kReadaheadEntries names.
bool ReadaheadHasRoom(size_t listings_allowed);

// The order of the next subdirectory of `listing` that the readahead has not
// had (nor the walker), or "" when there is none. Call with the listing's
// readahead_mutex held.
std::string NextSubdirectoryOrder(const Listing& listing);

// Takes the next subdirectory of `listing` for a worker to read (null when
// there is none), under the listing's readahead_mutex; `next_order` is then
// the order of the one after it, or "".
std::shared_ptr<PendingRead> TakeReadAhead(const Listing& listing, std::string* next_order);

// Leaves the first subdirectory of `listing` out of the readahead.
void SkipFirstSubdirectory(const Listing& listing);

// Reads a subdirectory taken for a worker, in that worker.
void ReadAhead(PendingRead& read);

// The walker's subdirectory `entry` of `listing`: as read ahead when that
// is done (waiting for a read under way), else read here.
std::shared_ptr<Listing> TakeSubdirectory(const Listing& listing, const Entry& entry, uint16_t* error, int* reason);

}  // namespace platform::detail

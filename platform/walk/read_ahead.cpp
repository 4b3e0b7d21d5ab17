#include "platform/walk/read_ahead.h"

#include <atomic>
#include <mutex>

#include "platform/dos/dos_files.h"
#include "platform/walk/worker_pool.h"

namespace platform::detail {

namespace {

// Listings read ahead and not yet taken by the walker, and their entries.
std::atomic<size_t> pending_listings{0};
std::atomic<size_t> pending_entries{0};

// The index of the next subdirectory of `listing` from its readahead mark
// on, or the number of entries when there is none.
size_t NextSubdirectory(const Listing& listing) {
  auto& entries = listing.entries;
  size_t i = listing.readahead_scanned;
  while (i < entries.size() && entries[i].kind != EntryKind::Directory) ++i;
  return i;
}

}  // namespace

PendingRead::PendingRead(DirPtr parent_dir, std::string name, WalkContext context, std::string walk_order)
    : parent(std::move(parent_dir)), disk_name(std::move(name)), walk(context), order(std::move(walk_order)) {
  pending_listings.fetch_add(1, std::memory_order_relaxed);
}

PendingRead::~PendingRead() {
  pending_listings.fetch_sub(1, std::memory_order_relaxed);
  pending_entries.fetch_sub(entries, std::memory_order_relaxed);
}

bool ReadaheadHasRoom(size_t listings_allowed) {
  return pending_listings.load(std::memory_order_relaxed) < listings_allowed &&
         pending_entries.load(std::memory_order_relaxed) < kReadaheadEntries;
}

std::string NextSubdirectoryOrder(const Listing& listing) {
  const size_t next = NextSubdirectory(listing);
  return next < listing.entries.size() ? ChildOrder(listing, next) : std::string();
}

std::shared_ptr<PendingRead> TakeReadAhead(const Listing& listing, std::string* next_order) {
  std::lock_guard lock(listing.readahead_mutex);
  const size_t i = NextSubdirectory(listing);
  std::shared_ptr<PendingRead> read;
  if (i < listing.entries.size()) {
    const Entry& e = listing.entries[i];
    read = std::make_shared<PendingRead>(listing.dir, e.disk_name, listing.walk, ChildOrder(listing, i));
    e.ahead = read;
    listing.readahead_scanned = i + 1;
  } else {
    listing.readahead_scanned = i;
  }
  *next_order = NextSubdirectoryOrder(listing);
  return read;
}

void SkipFirstSubdirectory(const Listing& listing) {
  std::lock_guard lock(listing.readahead_mutex);
  const size_t i = NextSubdirectory(listing);
  listing.readahead_scanned = i < listing.entries.size() ? i + 1 : i;
}

void ReadAhead(PendingRead& job) {
  const SpeculativeOpens speculative;  // out of descriptors, the walker reads it again
  job.result = ReadSubdirectory(job.parent, job.disk_name, job.walk, job.order, &job.error, &job.reason, true);
  job.entries = job.result ? job.result->entries.size() : 0;
  pending_entries.fetch_add(job.entries, std::memory_order_relaxed);
  job.done.store(true, std::memory_order_release);
  job.done.notify_one();
}

std::shared_ptr<Listing> TakeSubdirectory(const Listing& listing, const Entry& entry, uint16_t* error, int* reason) {
  const size_t index = static_cast<size_t>(&entry - listing.entries.data());
  std::shared_ptr<PendingRead> ahead;
  {
    std::lock_guard lock(listing.readahead_mutex);
    ahead = std::move(entry.ahead);
    // Not taken by a worker: from now on it is the walker's.
    if (!ahead && listing.readahead_scanned <= index) listing.readahead_scanned = index + 1;
  }
  if (ahead) {
    // A worker has it: its read ends sooner than one begun here would.
    ahead->done.wait(false, std::memory_order_acquire);
    std::shared_ptr<Listing> result = std::move(ahead->result);
    const uint16_t ahead_error = ahead->error;
    const int ahead_reason = ahead->reason;
    ahead.reset();  // makes room in the readahead
    Workers().ReadaheadRoomMade();
    // A read ahead that ran out of descriptors is tried again here.
    if (ahead_error != dos_error::kTooManyOpenFiles) {
      *error = ahead_error;
      *reason = ahead_reason;
      return result;
    }
  }
  return ReadSubdirectory(listing.dir, entry.disk_name, listing.walk, ChildOrder(listing, index), error, reason,
                          false);
}

}  // namespace platform::detail

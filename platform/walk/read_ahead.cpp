#include "platform/walk/read_ahead.h"

#include <atomic>

#include "platform/dos/dos_files.h"

namespace platform::detail {

namespace {

// Listings that wait in the readahead, read or not, and the entries of those read.
std::atomic<size_t> pending_listings{0};
std::atomic<size_t> pending_entries{0};

}  // namespace

PendingRead::PendingRead(DirPtr parent_dir, std::string name, WalkContext context)
    : parent(std::move(parent_dir)), disk_name(std::move(name)), walk(context) {
  pending_listings.fetch_add(1, std::memory_order_relaxed);
}

PendingRead::~PendingRead() {
  pending_listings.fetch_sub(1, std::memory_order_relaxed);
  pending_entries.fetch_sub(entries, std::memory_order_relaxed);
}

std::vector<QueuedRead> MarkReadsAhead(const Listing& listing, size_t ahead, size_t listings_allowed) {
  std::vector<QueuedRead> batch;
  auto& entries = listing.entries;
  for (size_t& i = listing.readahead_scanned; i < entries.size() && listing.readahead_waiting < ahead; ++i) {
    const Entry& e = entries[i];
    if (e.kind != EntryKind::Directory || e.mount_point) continue;
    if (pending_listings.load(std::memory_order_relaxed) >= listings_allowed) break;
    if (pending_entries.load(std::memory_order_relaxed) >= kReadaheadEntries) break;
    e.ahead = std::make_shared<PendingRead>(listing.dir, e.disk_name, listing.walk);
    ++listing.readahead_waiting;
    batch.push_back({e.ahead, listing.dir.get()});
  }
  return batch;
}

void ReadAhead(PendingRead& job) {
  {
    std::lock_guard lock(job.mutex);
    if (job.state != PendingRead::State::Queued) return;  // the walker read it itself
    job.state = PendingRead::State::Reading;
  }
  uint16_t error = dos_error::kNone;
  int reason = failure::kNone;
  auto result = ReadSubdirectory(job.parent, job.disk_name, job.walk, &error, &reason);
  std::lock_guard lock(job.mutex);
  if (job.state == PendingRead::State::Claimed) return;  // read by the walker meanwhile: dropped here
  job.entries = result ? result->entries.size() : 0;
  pending_entries.fetch_add(job.entries, std::memory_order_relaxed);
  job.result = std::move(result);
  job.error = error;
  job.reason = reason;
  job.state = PendingRead::State::Done;
}

std::shared_ptr<Listing> TakeSubdirectory(const Listing& listing, const Entry& entry, uint16_t* error, int* reason) {
  if (std::shared_ptr<PendingRead> ahead = std::move(entry.ahead)) {
    --listing.readahead_waiting;
    std::lock_guard lock(ahead->mutex);
    // A read ahead that ran out of descriptors is tried again here.
    if (ahead->state == PendingRead::State::Done && ahead->error != dos_error::kTooManyOpenFiles) {
      *error = ahead->error;
      *reason = ahead->reason;
      return std::move(ahead->result);
    }
    // Not read yet, or a worker is at it: reading it here costs less than
    // waiting to be woken when the worker is done.
    ahead->state = PendingRead::State::Claimed;
  }
  return ReadSubdirectory(listing.dir, entry.disk_name, listing.walk, error, reason);
}

}  // namespace platform::detail

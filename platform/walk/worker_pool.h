#pragma once
// The worker threads of the walk: one for each processor beside the
// walker's, at most 32 (VANTOREL_WALK_WORKERS=N sets the number; 0: the
// walker does all itself). They read subdirectories ahead of the walker
// (read_ahead.h), carry out the queued removals (queued_removals.h) and
// free the listings the walk is done with.
//
// Reads: the newest queued subdirectory first; a listing queues its
// subdirectories so that the next directory a depth-first walk enters is on
// top. Removals: queued jobs in order, after any waiting read, since the
// walker waits for reads and only at its end for removals.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <variant>
#include <vector>

#include "platform/walk/adaptive_mutex.h"
#include "platform/walk/listing.h"
#include "platform/walk/queued_removals.h"
#include "platform/walk/read_ahead.h"

namespace platform::detail {

// Listings the walk is done with, freed (and their directories closed) by a worker.
struct Disposal {
  std::vector<std::shared_ptr<const Listing>> listings;
};

using Job = std::variant<EraseBatch, DirRemoval, Disposal>;

class WorkerPool {
 public:
  WorkerPool();
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Queues reads of listings' subdirectories, in order, until `ahead` of
  // them wait for the walker or the readahead holds its share of open
  // directories (half of it for listings read in the background, so that
  // the walker's own next directories always find room). The stack is kept
  // in the order of the walk, the soonest on top: `next`'s subdirectories go
  // on top, those of `later` (the rest of the directory the walker is in)
  // below the ones of it still waiting.
  void QueueSubdirectories(const Listing* next, const Listing* later, size_t ahead, bool background);

  // Queues a removal job. Without workers, or with too many deletion
  // batches already waiting, the caller runs it itself: the names waiting
  // stay bounded.
  void Submit(Job job);

  // Frees a listing in a worker, with others in a batch, ahead of any other
  // work; here when the workers are behind (or there are none), so that
  // memory stays bounded.
  void Dispose(std::shared_ptr<const Listing> listing);

  // Runs queued jobs here too, until all are done.
  void Finish();

 private:
  // A worker with nothing to do sleeps on a signal of its own, so that waking
  // one never waits for the others. (One condition variable for all can make
  // the walker wait in its signal for workers to settle.)
  struct Sleeper {
    std::mutex mutex;
    std::condition_variable wake;
    bool woken = false;
  };

  std::vector<QueuedRead> Batch(const Listing* listing, size_t ahead, bool background) const;
  Job TakeJob();
  // Runs a job, and the directory removals that it makes due, one after the other.
  void RunHere(Job job);
  // Wakes up to `count` sleeping workers.
  void Wake(size_t count);
  void Work();

  AdaptiveMutex mutex_;
  std::vector<Sleeper*> sleeping_;  // workers waiting for work, the last asleep last
  std::condition_variable_any done_;
  std::vector<QueuedRead> stack_;
  std::deque<Job> jobs_;
  size_t queued_batches_ = 0;   // deletion batches among jobs_
  size_t queued_disposals_ = 0;  // and disposals
  std::mutex disposals_mutex_;
  std::vector<std::shared_ptr<const Listing>> disposals_;  // the next disposal
  size_t unfinished_ = 0;       // jobs submitted and not done
  size_t helpers_waiting_ = 0;  // in Finish, waiting for work or the end
  const size_t listing_budget_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

// The walk's one pool, started at its first use.
WorkerPool& Workers();

}  // namespace platform::detail

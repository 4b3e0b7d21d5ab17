#pragma once
// The worker threads of the walk: up to one for each processor beside the
// walker's, at most 32 (VANTOREL_WALK_WORKERS=N sets the most; 0: the
// walker does all itself). They read subdirectories ahead of the walker
// (read_ahead.h), help to examine the entries of a wide directory
// (listing.h), carry out the queued removals (queued_removals.h) and free
// the listings the walk is done with.
//
// They start only when the walk finds work to share: a directory wide
// enough to examine in parts, or subdirectories to read ahead once the walk
// has run for kQuietMicros. A small tree, a chain of single subdirectories
// or a few files are walked by the walker alone, at no cost for threads. A
// thread that cannot be started means fewer workers, down to none.
//
// Work, first to last: help with a wide directory; free listings; the
// queued subdirectory that the walk comes to first; queued removals in
// order, since the walker waits for reads and only at its end for removals.

#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <variant>
#include <vector>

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
  // How long a walk runs on the walker alone before subdirectories to read
  // ahead start the workers.
  static constexpr uint64_t kQuietMicros = 1000;

  WorkerPool();
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Whether there are workers, or may be.
  bool Available() const { return wanted_ > 0; }

  // Puts a listing that was read on the readahead's frontier (read_ahead.h);
  // the first one with subdirectories after kQuietMicros starts the workers.
  void Join(const std::shared_ptr<const Listing>& listing);
  // The walker took a listing read ahead: a worker that stopped for lack
  // of room goes on.
  void ReadaheadRoomMade();

  // Runs `help` in up to `helpers` workers, ahead of any other work,
  // starting them if need be.
  void Share(const std::function<void()>& help, size_t helpers);

  // Queues a removal job. Without workers, or with too many names already
  // waiting, the caller runs it itself: the names waiting stay bounded.
  void Submit(Job job);

  // Frees a listing in a worker, with others in a batch, ahead of reads and
  // removals; here when the workers are behind (or there are none), so that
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

  // A listing on the frontier, and the order of its next subdirectory to
  // read ahead.
  struct FrontierListing {
    std::string next_order;
    std::weak_ptr<const Listing> listing;
  };

  bool Started() const { return started_.load(std::memory_order_acquire); }
  // Starts the first worker, which starts the others.
  void Start();
  // Starts one worker (the `first` starts the others); false when no
  // thread can be had.
  bool StartThread(bool first);
  // Starts workers until there are `wanted_`; fewer when no more can be had.
  void StartMore();
  // The next subdirectory to read ahead, with mutex_ held; null when there
  // is none or no room for it.
  std::shared_ptr<PendingRead> NextRead();
  Job TakeJob();
  // Runs a job, and the directory removals that it makes due, one after the other.
  void RunHere(Job job);
  // Wakes up to `count` sleeping workers.
  void Wake(size_t count);
  void Work();

  std::mutex mutex_;
  std::vector<Sleeper*> sleeping_;  // workers waiting for work, the last asleep last
  std::condition_variable done_;
  std::deque<std::function<void()>> helps_;
  std::vector<FrontierListing> frontier_;  // a heap, the next read the walk comes to first on top
  std::atomic<bool> out_of_room_{false};   // a worker found no room to read ahead
  std::deque<Job> jobs_;
  size_t queued_names_ = 0;      // in the deletion batches among jobs_
  size_t queued_disposals_ = 0;  // disposals among jobs_
  std::mutex disposals_mutex_;
  std::vector<std::shared_ptr<const Listing>> disposals_;  // the next disposal
  size_t unfinished_ = 0;       // jobs submitted and not done
  size_t helpers_waiting_ = 0;  // in Finish, waiting for work or the end
  const size_t listing_budget_;
  const size_t wanted_;         // workers to start
  const uint64_t created_us_;  // when the walk began
  std::atomic<bool> started_{false};
  bool stopping_ = false;
  size_t allowed_ = 0;              // of them, what memory allows; set at the start
  std::vector<pthread_t> threads_;  // guarded by threads_mutex_
  std::mutex threads_mutex_;
};

// The walk's one pool, started at its first use.
WorkerPool& Workers();

}  // namespace platform::detail

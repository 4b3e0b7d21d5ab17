#include "platform/walk/worker_pool.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <optional>

#include "platform/dos/environment_number.h"

namespace platform::detail {

namespace {

// Deletion batches that may wait for a worker; past them the walker deletes.
constexpr size_t kQueuedEraseBatches = 1024;

// Listings are freed by the workers in batches of kDisposalBatch, with up
// to kQueuedDisposals batches waiting.
constexpr size_t kDisposalBatch = 32;
constexpr size_t kQueuedDisposals = 64;

// One worker for each processor beside the walker's, at most 32: even on a
// busy machine the workers win, as each thread gets its turn.
unsigned WorkerCount() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  int cpus = sched_getaffinity(0, sizeof allowed, &allowed) == 0 ? CPU_COUNT(&allowed)
                                                                  : static_cast<int>(std::thread::hardware_concurrency());
  return static_cast<unsigned>(EnvironmentNumber("VANTOREL_WALK_WORKERS", std::clamp(cpus - 1, 1, 32), 0, 64));
}

std::optional<DirRemoval> Run(Disposal& disposal) {
  disposal.listings.clear();
  return std::nullopt;
}

}  // namespace

WorkerPool::WorkerPool() : listing_budget_(std::max<size_t>(4, HandleBudget() / 4)) {
  const unsigned workers = WorkerCount();
  for (unsigned i = 0; i < workers; ++i) {
    threads_.emplace_back([this] {
      pthread_setname_np(pthread_self(), "walk-worker");  // as profilers and top show it
      // A worker that is woken does not take the processor from the walker
      // (or anyone else) at once; it keeps its fair share all the same.
      sched_param batch{};
      pthread_setschedparam(pthread_self(), SCHED_BATCH, &batch);
      Work();
    });
  }
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  Wake(threads_.size());
  for (auto& t : threads_) t.join();
}

void WorkerPool::QueueSubdirectories(const Listing* next, const Listing* later, size_t ahead, bool background) {
  if (threads_.empty()) return;
  std::vector<QueuedRead> soon = Batch(next, ahead, background);
  std::vector<QueuedRead> after = Batch(later, ahead, background);
  if (soon.empty() && after.empty()) return;
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    if (!after.empty()) {
      auto below = std::find_if(stack_.begin(), stack_.end(),
                                [&](const QueuedRead& q) { return q.directory == later->dir.get(); });
      stack_.insert(below, after.rbegin(), after.rend());
    }
    stack_.insert(stack_.end(), soon.rbegin(), soon.rend());
  }
  Wake(soon.size() + after.size());
}

std::vector<QueuedRead> WorkerPool::Batch(const Listing* listing, size_t ahead, bool background) const {
  if (!listing) return {};
  return MarkReadsAhead(*listing, ahead, background ? listing_budget_ / 2 : listing_budget_);
}

void WorkerPool::Submit(Job job) {
  bool queued = false;
  {
    std::lock_guard lock(mutex_);
    ++unfinished_;
    const bool batch = std::holds_alternative<EraseBatch>(job);
    if (!stopping_ && !threads_.empty() && (!batch || queued_batches_ < kQueuedEraseBatches)) {
      if (batch) ++queued_batches_;
      jobs_.push_back(std::move(job));
      if (helpers_waiting_ > 0) done_.notify_all();
      queued = true;
    }
  }
  if (queued) {
    Wake(1);
  } else {
    RunHere(std::move(job));
  }
}

void WorkerPool::Dispose(std::shared_ptr<const Listing> listing) {
  if (threads_.empty()) return;
  Disposal batch;
  {
    // A lock of its own: the walker's, seldom wanted by another thread.
    std::lock_guard lock(disposals_mutex_);
    disposals_.push_back(std::move(listing));
    if (disposals_.size() < kDisposalBatch) return;
    batch.listings.swap(disposals_);
  }
  std::unique_lock lock(mutex_);
  if (stopping_ || queued_disposals_ >= kQueuedDisposals) return;  // freed here, as `batch` ends
  ++unfinished_;
  ++queued_disposals_;
  // Before reads too, so the memory goes back soon; but no worker is woken
  // for it: the next one that looks for work takes it.
  jobs_.push_front(std::move(batch));
}

void WorkerPool::Finish() {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (!jobs_.empty()) {
      Job job = TakeJob();
      lock.unlock();
      RunHere(std::move(job));
      lock.lock();
      continue;
    }
    if (unfinished_ == 0) return;
    ++helpers_waiting_;
    done_.wait(lock, [this] { return unfinished_ == 0 || !jobs_.empty(); });
    --helpers_waiting_;
  }
}

Job WorkerPool::TakeJob() {
  Job job = std::move(jobs_.front());
  jobs_.pop_front();
  if (std::holds_alternative<EraseBatch>(job)) --queued_batches_;
  if (std::holds_alternative<Disposal>(job)) --queued_disposals_;
  return job;
}

void WorkerPool::RunHere(Job job) {
  std::optional<DirRemoval> due = std::visit([](auto& j) { return Run(j); }, job);
  while (due) {
    DirRemoval removal = std::move(*due);
    due = Run(removal);
  }
  std::lock_guard lock(mutex_);
  if (--unfinished_ == 0) done_.notify_all();
}

void WorkerPool::Wake(size_t count) {
  std::vector<Sleeper*> waking;
  {
    std::lock_guard lock(mutex_);
    while (count-- > 0 && !sleeping_.empty()) {
      waking.push_back(sleeping_.back());
      sleeping_.pop_back();
    }
  }
  for (Sleeper* sleeper : waking) {
    // Signalled with its lock held: once it is free, the sleeper may end.
    std::lock_guard lock(sleeper->mutex);
    sleeper->woken = true;
    sleeper->wake.notify_one();
  }
}

void WorkerPool::Work() {
  Sleeper sleeper;
  for (;;) {
    std::shared_ptr<PendingRead> read;
    {
      std::unique_lock lock(mutex_);
      if (stopping_) return;
      if (stack_.empty() && jobs_.empty()) {
        sleeping_.push_back(&sleeper);
        lock.unlock();
        std::unique_lock own(sleeper.mutex);
        sleeper.wake.wait(own, [&] { return sleeper.woken; });
        sleeper.woken = false;
        continue;
      }
      if (stack_.empty() || (!jobs_.empty() && std::holds_alternative<Disposal>(jobs_.front()))) {
        Job job = TakeJob();
        lock.unlock();
        RunHere(std::move(job));
        continue;
      }
      read = stack_.back().read.lock();
      stack_.pop_back();
    }
    if (read) ReadAhead(*read);
  }
}

WorkerPool& Workers() {
  static WorkerPool pool;
  return pool;
}

}  // namespace platform::detail

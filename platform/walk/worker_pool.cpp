#include "platform/walk/worker_pool.h"

#include <fcntl.h>
#include <malloc.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <thread>

#include "platform/dos/environment_number.h"
#include "platform/machine/clock.h"

namespace platform::detail {

namespace {

// Names that deletion batches may hold while they wait for a worker; past
// them the walker deletes.
constexpr size_t kQueuedNames = size_t{1} << 20;

// Listings are freed by the workers in batches of kDisposalBatch, with up
// to kQueuedDisposals batches waiting.
constexpr size_t kDisposalBatch = 32;
constexpr size_t kQueuedDisposals = 64;

// One worker for each processor beside the walker's, at most 32.
size_t WorkerCount() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  int cpus = sched_getaffinity(0, sizeof allowed, &allowed) == 0 ? CPU_COUNT(&allowed)
                                                                  : static_cast<int>(std::thread::hardware_concurrency());
  return static_cast<size_t>(EnvironmentNumber("VANTOREL_WALK_WORKERS", std::clamp(cpus - 1, 1, 32), 0, 64));
}

// Grows the descriptor table to hold every descriptor the walk may open,
// while this is the only thread: grown later, with other threads about, each
// growth waits for the kernel's grace period (milliseconds).
void GrowDescriptorTable() {
  const int probe = open("/", O_PATH | O_CLOEXEC);
  if (probe < 0) return;
  const int high = fcntl(probe, F_DUPFD_CLOEXEC, static_cast<int>(HandleBudget() + 64));
  if (high >= 0) close(high);
  close(probe);
}

// A worker's stack: the walk's work needs little of it, and under a limit
// on memory (ulimit -v) each of the system's default 8 MiB is one worker
// fewer.
constexpr size_t kWorkerStack = size_t{512} << 10;
// What a worker is allowed of a limited address space: its stack, its
// buffers and the listings it holds.
constexpr size_t kWorkerMemory = size_t{16} << 20;

// The workers that a limit on the address space leaves room for, beside
// what the program uses now; `wanted` without a limit. Under a limit the
// threads share one allocator arena, whose reserve (64 MiB each) would
// leave the walker no memory.
size_t WorkersMemoryAllows(size_t wanted) {
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return wanted;
  mallopt(M_ARENA_MAX, 1);
  size_t pages = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%zu", &pages) != 1) pages = 0;
    std::fclose(statm);
  }
  const size_t used = pages * static_cast<size_t>(sysconf(_SC_PAGESIZE));
  const size_t room = limit.rlim_cur > used ? limit.rlim_cur - used : 0;
  // Half the room stays the walker's.
  return std::min(wanted, room / 2 / kWorkerMemory);
}

std::optional<DirRemoval> Run(Disposal& disposal) {
  disposal.listings.clear();
  return std::nullopt;
}

// For a heap whose top is the read that the walk comes to first.
constexpr auto LaterInTheWalk = [](const auto& a, const auto& b) { return a.next_order > b.next_order; };

size_t NamesIn(const Job& job) {
  const auto* batch = std::get_if<EraseBatch>(&job);
  return batch ? batch->sizes.size() + batch->directories.size() : 0;
}

}  // namespace

WorkerPool::WorkerPool()
    : listing_budget_(std::max<size_t>(4, HandleBudget() / 4)), wanted_(WorkerCount()),
      created_us_(MonotonicMicros()) {}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  // The first worker may still be starting others: those it starts are joined in the next round.
  for (;;) {
    std::vector<pthread_t> joining;
    {
      std::lock_guard threads(threads_mutex_);
      joining.swap(threads_);
    }
    if (joining.empty()) return;
    Wake(joining.size() + wanted_);
    for (pthread_t t : joining) pthread_join(t, nullptr);
  }
}

bool WorkerPool::StartThread(bool first) {
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return false;
  pthread_attr_setstacksize(&attributes, kWorkerStack);
  pthread_t thread;
  auto run = first ? +[](void* pool) -> void* {
    static_cast<WorkerPool*>(pool)->StartMore();
    static_cast<WorkerPool*>(pool)->Work();
    return nullptr;
  } : +[](void* pool) -> void* {
    static_cast<WorkerPool*>(pool)->Work();
    return nullptr;
  };
  const bool started = pthread_create(&thread, &attributes, run, this) == 0;
  pthread_attr_destroy(&attributes);
  if (started) threads_.push_back(thread);
  return started;
}

void WorkerPool::Start() {
  std::lock_guard threads(threads_mutex_);
  if (started_.load() || wanted_ == 0) return;
  allowed_ = WorkersMemoryAllows(wanted_);
  if (allowed_ == 0) return;
  GrowDescriptorTable();
  // The first worker starts the others, so that the walker goes on at
  // once. No thread to be had (a process limit): the walker does all.
  if (StartThread(true)) started_.store(true, std::memory_order_release);
}

void WorkerPool::StartMore() {
  std::lock_guard threads(threads_mutex_);
  while (threads_.size() < allowed_) {
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return;
    }
    if (!StartThread(false)) break;  // fewer workers: a process limit, or no memory for a stack
  }
}

void WorkerPool::Join(const std::shared_ptr<const Listing>& listing) {
  if (wanted_ == 0 || listing->subdirectories == 0) return;
  std::string next;
  {
    std::lock_guard lock(listing->readahead_mutex);
    next = NextSubdirectoryOrder(*listing);
  }
  if (next.empty()) return;
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    frontier_.push_back({std::move(next), listing});
    std::push_heap(frontier_.begin(), frontier_.end(), LaterInTheWalk);
  }
  if (!Started()) {
    if (MonotonicMicros() - created_us_ < kQuietMicros) return;
    Start();
  }
  // A worker that finds more wakes the next.
  Wake(1);
}

void WorkerPool::ReadaheadRoomMade() {
  if (!out_of_room_.load(std::memory_order_relaxed) || !ReadaheadHasRoom(listing_budget_ * 3 / 4)) return;
  out_of_room_.store(false, std::memory_order_relaxed);
  Wake(2);
}

std::shared_ptr<PendingRead> WorkerPool::NextRead() {
  while (!frontier_.empty()) {
    if (!ReadaheadHasRoom(listing_budget_)) {
      out_of_room_.store(true, std::memory_order_relaxed);
      return nullptr;
    }
    std::pop_heap(frontier_.begin(), frontier_.end(), LaterInTheWalk);
    FrontierListing at = std::move(frontier_.back());
    frontier_.pop_back();
    std::shared_ptr<const Listing> listing = at.listing.lock();
    if (!listing) continue;  // the walk is done with it
    std::string next;
    std::shared_ptr<PendingRead> read = TakeReadAhead(*listing, &next);
    if (!next.empty()) {
      frontier_.push_back({std::move(next), std::move(at.listing)});
      std::push_heap(frontier_.begin(), frontier_.end(), LaterInTheWalk);
    }
    if (read) return read;
  }
  return nullptr;
}

void WorkerPool::Share(const std::function<void()>& help, size_t helpers) {
  if (!Started()) Start();
  if (!Started() || helpers == 0) return;
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    helpers = std::min(helpers, allowed_);
    for (size_t i = 0; i < helpers; ++i) helps_.push_back(help);
  }
  Wake(helpers);
}

void WorkerPool::Submit(Job job) {
  bool queued = false;
  {
    std::lock_guard lock(mutex_);
    ++unfinished_;
    const size_t names = NamesIn(job);
    if (!stopping_ && Started() && (names == 0 || queued_names_ + names <= kQueuedNames)) {
      queued_names_ += names;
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
  if (!Started()) return;  // freed here, as `listing` ends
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
  queued_names_ -= NamesIn(job);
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
  pthread_setname_np(pthread_self(), "walk-worker");  // as profilers and top show it
  // A worker that is woken does not take the processor from the walker
  // (or anyone else) at once; it keeps its fair share all the same.
  sched_param batch{};
  pthread_setschedparam(pthread_self(), SCHED_BATCH, &batch);
  Sleeper sleeper;
  for (;;) {
    std::shared_ptr<PendingRead> read;
    std::function<void()> help;
    bool more = false;
    {
      std::unique_lock lock(mutex_);
      if (stopping_) return;
      if (!helps_.empty()) {
        help = std::move(helps_.front());
        helps_.pop_front();
      } else if (jobs_.empty() || !std::holds_alternative<Disposal>(jobs_.front())) {
        read = NextRead();
        more = read && !frontier_.empty() && !sleeping_.empty();
      }
      if (!help && !read) {
        if (jobs_.empty()) {
          sleeping_.push_back(&sleeper);
          lock.unlock();
          std::unique_lock own(sleeper.mutex);
          sleeper.wake.wait(own, [&] { return sleeper.woken; });
          sleeper.woken = false;
          continue;
        }
        Job job = TakeJob();
        lock.unlock();
        RunHere(std::move(job));
        continue;
      }
    }
    if (more) Wake(1);
    if (help) help();
    if (read) ReadAhead(*read);
  }
}

WorkerPool& Workers() {
  static WorkerPool pool;
  return pool;
}

}  // namespace platform::detail

#include "platform/walk/dir_search.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "platform/dos/cp437.h"
#include "platform/walk/dir_handles.h"
#include "platform/dos/dos_directories.h"
#include "platform/dos/dos_files.h"
#include "platform/dos/environment_number.h"

namespace platform {

namespace detail {

enum class EntryKind : uint8_t { Dot, DotDot, Directory, Regular, Link, Special, Unknown };

struct PendingRead;

struct Entry {
  std::string disk_name;
  EntryKind kind = EntryKind::Unknown;
  uint8_t attributes = 0;
  mutable bool mount_point = false;  // known from statx, or from reading it
  mode_t mode = 0;  // 0 when the entry was not examined
  uint64_t size = 0;
  // Readahead of a subdirectory; taken (and dropped) by the one walker that
  // owns the listing.
  mutable std::shared_ptr<PendingRead> ahead;
  // The queued removals of the subdirectory as the walker read it, or why
  // it could not be read.
  mutable std::shared_ptr<QueuedRemovalState> walked;
  mutable int read_reason = failure::kNone;
};

// What every directory of one walk shares.
struct WalkContext {
  dev_t device = 0;  // the file system of the walk's top
  bool ordinary_files_only = false;

  // Whether a directory on `on_device` leaves the walk: another file system,
  // or one mounted on it.
  bool Leaves(dev_t on_device, bool mount_root) const { return on_device != device || mount_root; }
};

struct Listing {
  Listing() = default;
  Listing(const Listing&) = delete;
  Listing& operator=(const Listing&) = delete;

  DirPtr dir;
  WalkContext walk;
  std::vector<Entry> entries;
  bool is_root = false;
  mutable bool walked = false;  // handed to a walker (not only read ahead)
  // Entries before this one have had their turn for the readahead; of those,
  // `readahead_waiting` are queued or read and not yet taken by the walker.
  mutable size_t readahead_scanned = 0;
  mutable size_t readahead_waiting = 0;
};

// Names to delete in one directory, handed to a worker in one piece: each
// name followed by a NUL, and the sizes in the same order.
struct EraseBatch {
  DirPtr dir;
  std::string names;
  std::vector<uint64_t> sizes;
};

}  // namespace detail

namespace {

using detail::DirHandle;
using detail::DirIdentity;
using detail::DirPtr;
using detail::AdaptiveMutex;
using detail::DirUse;
using detail::Entry;
using detail::EntryKind;
using detail::EraseBatch;
using detail::Listing;
using detail::WalkContext;

// Listings that wait in the readahead, read or not, and the entries of those read.
std::atomic<size_t> pending_listings{0};
std::atomic<size_t> pending_entries{0};

// Subdirectories read ahead of the walker: in each directory on its way
// down, and of a directory as soon as it is read in the background. These
// bound the memory by the depth and the widest directory.
// The more that waits read, the less often a worker sleeps and must be woken
// (dear on a virtual machine); kReadaheadEntries caps the names held.
constexpr size_t kReadaheadPerLevel = 512;
constexpr size_t kReadaheadOnRead = 64;
constexpr size_t kReadaheadEntries = size_t{1} << 18;

// Deletions are queued per directory in batches of up to kEraseBatchNames.
constexpr size_t kEraseBatchNames = 64;
constexpr size_t kQueuedEraseBatches = 1024;

// Listings are freed by the workers in batches of kDisposalBatch, with up
// to kQueuedDisposals batches waiting.
constexpr size_t kDisposalBatch = 32;
constexpr size_t kQueuedDisposals = 64;

}  // namespace

namespace detail {

struct PendingRead {
  enum class State { Queued, Reading, Done, Claimed };

  PendingRead(DirPtr parent_dir, std::string name, WalkContext context)
      : parent(std::move(parent_dir)), disk_name(std::move(name)), walk(context) {
    pending_listings.fetch_add(1, std::memory_order_relaxed);
  }
  ~PendingRead() {
    pending_listings.fetch_sub(1, std::memory_order_relaxed);
    pending_entries.fetch_sub(entries, std::memory_order_relaxed);
  }

  DirPtr parent;
  std::string disk_name;
  WalkContext walk;
  std::mutex mutex;
  State state = State::Queued;
  std::shared_ptr<Listing> result;
  size_t entries = 0;  // of the result, while it waits here
  uint16_t error = dos_error::kNone;
  int reason = failure::kNone;
};

}  // namespace detail

namespace {

using detail::PendingRead;
using detail::QueuedRemovalState;

// A directory to remove from its parent once everything queued inside it is done.
struct DirRemoval {
  DirPtr parent;
  std::string name;
  std::shared_ptr<QueuedRemovalState> self;  // null when it was not read
  int read_reason = failure::kNone;
  bool mount_point = false;
};

// Listings the walk is done with, freed (and their directories closed) by a worker.
struct Disposal {
  std::vector<std::shared_ptr<const Listing>> listings;
};

using Job = std::variant<EraseBatch, DirRemoval, Disposal>;

std::shared_ptr<Listing> ReadSubdirectory(const DirPtr& parent, const std::string& name, const WalkContext& walk,
                                          uint16_t* error, int* reason);

// ---------------------------------------------------------------------------
// What the queued removals did: tallies of what went, the hook for what did not.

std::atomic<uint64_t> removed_files{0};
std::atomic<uint64_t> removed_bytes{0};
std::atomic<uint64_t> removed_directories{0};

std::mutex failure_hook_mutex;
std::function<void(const RemovalFailure&)> failure_hook;

// The names from below the top down to `dir`, joined by "/".
std::string PathBelowTop(const DirHandle& dir) {
  std::vector<const std::string*> names;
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
  std::lock_guard lock(failure_hook_mutex);
  if (failure_hook) failure_hook(failure);
}

// Removes the directory `name` from the directory `parent` (in use, or why
// not). One that kept entries which could not be removed is not tried: it
// is not empty, and saying so once for what is inside is enough. One that
// could not be read and is not empty tells why it could not be read.
int RemoveDirectoryIn(const DirUse& parent, const std::string& name, const QueuedRemovalState* dir,
                      int read_reason) {
  if (dir && dir->kept.load()) return failure::kKeptEntries;
  if (parent.fd() < 0) return parent.error();
  if (unlinkat(parent.fd(), name.c_str(), AT_REMOVEDIR) == 0) return 0;
  const int reason = errno;
  const bool not_empty = reason == ENOTEMPTY || reason == EEXIST;
  return not_empty && read_reason != failure::kNone ? read_reason : reason;
}

// One queued job inside `dir` is done; returns its own removal if that was
// waiting for the last one.
std::optional<DirRemoval> FinishOneInside(const std::shared_ptr<QueuedRemovalState>& dir) {
  std::lock_guard lock(dir->mutex);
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

std::optional<DirRemoval> Run(EraseBatch& batch) {
  DirUse use(*batch.dir);
  uint64_t files = 0, bytes = 0;
  const char* name = batch.names.c_str();
  for (uint64_t size : batch.sizes) {
    int reason = use.fd() < 0 ? use.error() : (unlinkat(use.fd(), name, 0) == 0 ? 0 : errno);
    if (reason == 0) {
      ++files;
      bytes += size;
    } else {
      batch.dir->removals->kept = true;
      ReportFailure(*batch.dir, name, reason);
    }
    name += std::strlen(name) + 1;
  }
  removed_files.fetch_add(files, std::memory_order_relaxed);
  removed_bytes.fetch_add(bytes, std::memory_order_relaxed);
  return FinishOneInside(batch.dir->removals);
}

std::optional<DirRemoval> Run(DirRemoval& removal) {
  int reason = failure::kMountPoint;
  if (!removal.mount_point) {
    DirUse use(*removal.parent);
    reason = RemoveDirectoryIn(use, removal.name, removal.self.get(), removal.read_reason);
  }
  if (reason == 0) {
    removed_directories.fetch_add(1, std::memory_order_relaxed);
  } else {
    removal.parent->removals->kept = true;
    if (reason != failure::kKeptEntries) ReportFailure(*removal.parent, removal.name, reason);
  }
  return FinishOneInside(removal.parent->removals);
}

std::optional<DirRemoval> Run(Disposal& disposal) {
  disposal.listings.clear();
  return std::nullopt;
}

// One worker for each processor beside the walker's, at most 32: even on a
// busy machine the workers win, as each thread gets its turn.
// VANTOREL_WALK_WORKERS=N sets the number (0: the walker does all itself).
unsigned WorkerCount() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  int cpus = sched_getaffinity(0, sizeof allowed, &allowed) == 0 ? CPU_COUNT(&allowed)
                                                                  : static_cast<int>(std::thread::hardware_concurrency());
  return static_cast<unsigned>(EnvironmentNumber("VANTOREL_WALK_WORKERS", std::clamp(cpus - 1, 1, 32), 0, 64));
}

// Worker threads for the walkers. Reads: the newest queued subdirectory
// first; a listing queues its subdirectories so that the next directory a
// depth-first walk enters is on top. Removals: queued jobs in order, after
// any waiting read, since the walker waits for reads and only at its end
// for removals.
class WorkerPool {
 public:
  WorkerPool() : listing_budget_(std::max<size_t>(4, detail::HandleBudget() / 4)) {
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
  ~WorkerPool() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    Wake(threads_.size());
    for (auto& t : threads_) t.join();
  }

  // Queues reads of listings' subdirectories, in order, until `ahead` of
  // them wait for the walker or the readahead holds its share of open
  // directories (half of it for listings read in the background, so that
  // the walker's own next directories always find room). The stack is kept
  // in the order of the walk, the soonest on top: `next`'s subdirectories go
  // on top, those of `later` (the rest of the directory the walker is in)
  // below the ones of it still waiting.
  void QueueSubdirectories(const Listing* next, const Listing* later, size_t ahead, bool background) {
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

  struct QueuedRead {
    std::weak_ptr<PendingRead> read;
    const DirHandle* directory;  // that it is in; compared, never followed
  };

  // Reads of a listing's next subdirectories (see QueueSubdirectories), in order.
  std::vector<QueuedRead> Batch(const Listing* listing, size_t ahead, bool background) {
    std::vector<QueuedRead> batch;
    if (!listing) return batch;
    auto& entries = listing->entries;
    for (size_t& i = listing->readahead_scanned; i < entries.size() && listing->readahead_waiting < ahead; ++i) {
      const Entry& e = entries[i];
      if (e.kind != EntryKind::Directory || e.mount_point) continue;
      const size_t listings = pending_listings.load(std::memory_order_relaxed);
      if (listings >= (background ? listing_budget_ / 2 : listing_budget_)) break;
      if (pending_entries.load(std::memory_order_relaxed) >= kReadaheadEntries) break;
      e.ahead = std::make_shared<PendingRead>(listing->dir, e.disk_name, listing->walk);
      ++listing->readahead_waiting;
      batch.push_back({e.ahead, listing->dir.get()});
    }
    return batch;
  }

  // Queues a removal job. Without workers, or with kQueuedEraseBatches
  // deletion batches already waiting, the caller runs it itself: the names
  // waiting stay bounded.
  void Submit(Job job) {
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

  // Frees a listing in a worker, with others in a batch, ahead of any other
  // work; here when the workers are behind (or there are none), so that
  // memory stays bounded.
  void Dispose(std::shared_ptr<const Listing> listing) {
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

  // Runs queued jobs here too, until all are done.
  void Finish() {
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

 private:
  Job TakeJob() {
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    if (std::holds_alternative<EraseBatch>(job)) --queued_batches_;
    if (std::holds_alternative<Disposal>(job)) --queued_disposals_;
    return job;
  }

  // Runs a job, and the directory removals that it makes due, one after the other.
  void RunHere(Job job) {
    std::optional<DirRemoval> due = std::visit([](auto& j) { return Run(j); }, job);
    while (due) {
      DirRemoval removal = std::move(*due);
      due = Run(removal);
    }
    std::lock_guard lock(mutex_);
    if (--unfinished_ == 0) done_.notify_all();
  }

  // A worker with nothing to do sleeps on a signal of its own, so that waking
  // one never waits for the others. (One condition variable for all can make
  // the walker wait in its signal for workers to settle.)
  struct Sleeper {
    std::mutex mutex;
    std::condition_variable wake;
    bool woken = false;
  };

  // Wakes up to `count` sleeping workers.
  void Wake(size_t count) {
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

  void Work() {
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

  static void ReadAhead(PendingRead& job) {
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

WorkerPool& Workers() {
  static WorkerPool pool;
  return pool;
}

// ---------------------------------------------------------------------------
// Reading a directory.

EntryKind KindOfType(unsigned char d_type) {
  switch (d_type) {
    case DT_DIR: return EntryKind::Directory;
    case DT_REG: return EntryKind::Regular;
    case DT_LNK: return EntryKind::Link;
    case DT_CHR:
    case DT_BLK:
    case DT_FIFO:
    case DT_SOCK: return EntryKind::Special;
    default: return EntryKind::Unknown;
  }
}

EntryKind KindOfMode(mode_t mode) {
  if (S_ISDIR(mode)) return EntryKind::Directory;
  if (S_ISREG(mode)) return EntryKind::Regular;
  if (S_ISLNK(mode)) return EntryKind::Link;
  return EntryKind::Special;
}

uint8_t AttributesOf(const Entry& e) {
  uint8_t a = 0;
  switch (e.kind) {
    case EntryKind::Dot:
    case EntryKind::DotDot:
    case EntryKind::Directory: a = attr::kDirectory; break;
    case EntryKind::Regular: a = attr::kArchive; break;
    case EntryKind::Special: a = attr::kSystem; break;
    case EntryKind::Link:
    case EntryKind::Unknown: break;
  }
  if (e.kind != EntryKind::Link && e.mode != 0 && (e.mode & S_IWUSR) == 0) a |= attr::kReadOnly;
  if (e.kind != EntryKind::Dot && e.kind != EntryKind::DotDot && e.disk_name.starts_with('.')) {
    a |= attr::kHidden;
  }
  return a;
}

// A directory that is not there is a path not found, as for a DOS search.
uint16_t DirectoryError(int err) {
  if (err == failure::kMountPoint) return dos_error::kAccessDenied;
  if (err < 0) return dos_error::kPathNotFound;
  uint16_t error = DosErrorFromErrno(err);
  return error == dos_error::kFileNotFound ? dos_error::kPathNotFound : error;
}

bool IsFileSystemRoot(const DirIdentity& identity) {
  static const std::optional<DirIdentity> root = [] {
    std::optional<DirIdentity> found;
    struct stat st{};
    if (stat("/", &st) == 0) found = DirIdentity{st.st_dev, st.st_ino, st.st_mode, false};
    return found;
  }();
  return root && *root == identity;
}

// Whether a walk looks at what statx tells of an entry. A subdirectory is
// examined when it is read.
bool Examined(const Entry& e, const WalkContext& walk) {
  switch (e.kind) {
    case EntryKind::Dot:
    case EntryKind::DotDot:
    case EntryKind::Directory: return false;
    case EntryKind::Special: return !walk.ordinary_files_only;
    default: return !walk.ordinary_files_only || !e.disk_name.starts_with('.');
  }
}

// The entries of the directory `dir` (whose descriptor `fd` is in use),
// examined; its subdirectories go to the readahead.
std::shared_ptr<Listing> ReadEntries(const DirPtr& dir, int fd, const DirIdentity& identity, const WalkContext& walk,
                                     uint16_t* error, int* reason) {
  auto listing = std::make_shared<Listing>();
  listing->dir = dir;
  listing->walk = walk;
  listing->is_root = IsFileSystemRoot(identity);
  if (!listing->is_root) {
    Entry dot;
    dot.disk_name = ".";
    dot.kind = EntryKind::Dot;
    dot.mode = identity.mode;
    Entry dotdot;
    dotdot.disk_name = "..";
    dotdot.kind = EntryKind::DotDot;
    listing->entries.push_back(std::move(dot));
    listing->entries.push_back(std::move(dotdot));
  }

  thread_local std::vector<char> buffer(64 * 1024);
  for (;;) {
    long got = getdents64(fd, buffer.data(), buffer.size());
    if (got < 0) {
      *reason = errno;
      *error = DirectoryError(errno);
      return nullptr;
    }
    if (got == 0) break;
    size_t records = 0;
    for (long at = 0; at < got; at += reinterpret_cast<const dirent64*>(buffer.data() + at)->d_reclen) ++records;
    // Grows geometrically: an exact reserve per chunk would copy a wide folder once per chunk.
    std::vector<Entry>& entries = listing->entries;
    if (const size_t needed = entries.size() + records; needed > entries.capacity()) {
      entries.reserve(std::max(needed, 2 * entries.capacity()));
    }
    for (long at = 0; at < got;) {
      auto* d = reinterpret_cast<const dirent64*>(buffer.data() + at);
      at += d->d_reclen;
      std::string_view name(d->d_name);
      if (name == "." || name == "..") continue;
      Entry e;
      e.disk_name = name;
      e.kind = KindOfType(d->d_type);
      listing->entries.push_back(std::move(e));
    }
  }

  for (Entry& e : listing->entries) {
    if (Examined(e, walk)) {
      struct statx st{};
      constexpr unsigned kWanted = STATX_TYPE | STATX_MODE | STATX_SIZE;
      if (statx(fd, e.disk_name.c_str(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, kWanted, &st) == 0) {
        e.kind = KindOfMode(st.stx_mode);
        e.mode = st.stx_mode;
        if (e.kind == EntryKind::Regular || e.kind == EntryKind::Link) e.size = st.stx_size;
        e.mount_point = e.kind == EntryKind::Directory &&
                        walk.Leaves(makedev(st.stx_dev_major, st.stx_dev_minor), detail::IsMountRoot(st));
      }
    }
    e.attributes = AttributesOf(e);
  }
  Workers().QueueSubdirectories(listing.get(), nullptr, kReadaheadOnRead, true);
  *error = dos_error::kNone;
  *reason = failure::kNone;
  return listing;
}

std::shared_ptr<Listing> ReadSubdirectory(const DirPtr& parent, const std::string& name, const WalkContext& walk,
                                          uint16_t* error, int* reason) {
  DirIdentity identity;
  int err = 0, fd = -1;
  DirPtr dir = detail::OpenChild(parent, name, false, &identity, &fd, &err);
  if (!dir) {
    *reason = err;
    *error = DirectoryError(err);
    return nullptr;
  }
  std::shared_ptr<Listing> listing;
  if (walk.Leaves(identity.device, identity.mount_root)) {
    *reason = failure::kMountPoint;
    *error = DirectoryError(*reason);
  } else {
    listing = ReadEntries(dir, fd, identity, walk, error, reason);
  }
  detail::Release(*dir);
  return listing;
}

// ---------------------------------------------------------------------------
// The top of a walk: opened by its path once, with its parent, and both kept open.

// The DOS path as Linux path components: whether it starts at the root, and
// the names, leading ".." included; "." is gone.
struct LinuxComponents {
  bool absolute = false;
  std::vector<std::string> names;
};

LinuxComponents ComponentsOf(std::string_view dos_path, NameRule rule) {
  const std::string linux_path = ResolvePath(LexicalPath(dos_path), rule);
  LinuxComponents out;
  out.absolute = linux_path.starts_with('/');
  out.names = SplitLinuxPath(linux_path);
  std::erase(out.names, ".");
  return out;
}

// Opens the directory of `names[0, count)` below the root or the working
// directory, in pieces well within the system's path limit, the last with
// `flags`. Returns -1 with errno set.
int OpenComponents(const LinuxComponents& path, size_t count, int flags) {
  constexpr size_t kPiece = 2048;
  int at = AT_FDCWD;
  std::string piece = path.absolute ? "/" : "";
  for (size_t i = 0; i <= count; ++i) {
    const bool last = i == count;
    if (!last && (piece.empty() || piece.size() + path.names[i].size() < kPiece)) {
      if (!piece.empty() && piece.back() != '/') piece += '/';
      piece += path.names[i];
      continue;
    }
    if (piece.empty()) piece = ".";
    int fd = openat(at, piece.c_str(), (last ? flags : O_PATH | O_DIRECTORY) | O_CLOEXEC);
    const int err = errno;
    if (at != AT_FDCWD) close(at);
    errno = err;
    if (fd < 0 || last) return fd;
    at = fd;
    piece = path.names[i];
  }
  return -1;
}

struct Top {
  DirPtr dir;
  DirIdentity identity;
};

Top OpenTop(std::string_view dos_path, const WalkOptions& options, int* err) {
  const bool follow_link = options.follow_top_link;
  const LinuxComponents path = ComponentsOf(dos_path, options.top_names);
  const bool named = !path.names.empty() && path.names.back() != "..";
  int parent_fd = -1, fd = -1;
  std::string name;
  if (named) {
    parent_fd = OpenComponents(path, path.names.size() - 1, O_PATH | O_DIRECTORY);
    if (parent_fd >= 0) {
      name = path.names.back();
      fd = openat(parent_fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (follow_link ? 0 : O_NOFOLLOW));
    }
  } else {
    // "/", "." or "..": the name in the parent is found when it is needed.
    fd = OpenComponents(path, path.names.size(), O_RDONLY | O_DIRECTORY);
  }
  *err = errno;
  Top top;
  if (fd >= 0 && IdentityOf(fd, &top.identity, err)) {
    if (!named && !IsFileSystemRoot(top.identity)) parent_fd = openat(fd, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
    DirPtr parent;
    DirIdentity parent_identity;
    if (parent_fd >= 0 && IdentityOf(parent_fd, &parent_identity, err)) {
      parent = detail::AdoptPermanent(parent_fd, nullptr, "", parent_identity, false);
      parent_fd = -1;
    }
    top.dir = detail::AdoptPermanent(fd, std::move(parent), name, top.identity, true);
    fd = -1;
  }
  if (fd >= 0) close(fd);
  if (parent_fd >= 0) close(parent_fd);
  return top;
}

// The name of `dir` in the directory `parent_fd`, found by its inode; "" when it is not there.
std::string NameIn(int parent_fd, const DirHandle& dir) {
  int fd = openat(parent_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return "";
  std::string found;
  std::vector<char> buffer(64 * 1024);
  for (long got; found.empty() && (got = getdents64(fd, buffer.data(), buffer.size())) > 0;) {
    for (long at = 0; at < got && found.empty();) {
      auto* d = reinterpret_cast<const dirent64*>(buffer.data() + at);
      at += d->d_reclen;
      std::string_view name(d->d_name);
      if (d->d_ino != dir.inode || name == "." || name == "..") continue;
      struct stat st{};
      if (fstatat(fd, d->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && st.st_dev == dir.device &&
          st.st_ino == dir.inode) {
        found = name;
      }
    }
  }
  close(fd);
  return found;
}

// The name as the DOS side sees it: code page 437 where the name converts.
std::string DosName(const std::string& disk_name) {
  bool ascii = std::all_of(disk_name.begin(), disk_name.end(),
                           [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (ascii) return disk_name;
  auto cp437 = Utf8ToCp437(disk_name);
  return cp437 ? *cp437 : disk_name;
}

bool Matches(uint8_t attributes, uint8_t mask) {
  constexpr uint8_t kSelective = attr::kHidden | attr::kSystem | attr::kDirectory | attr::kVolumeLabel;
  return (attributes & kSelective & ~mask) == 0;
}

}  // namespace

std::string FailureText(int reason) {
  switch (reason) {
    case failure::kNone: return "Done";
    case failure::kMountPoint: return "A file system is mounted there";
    case failure::kReplaced: return "Replaced by another directory during the walk";
    case failure::kKeptEntries: return "Entries inside it could not be removed";
    default: break;
  }
  char buffer[256];
  return strerror_r(reason, buffer, sizeof buffer);
}

DirListing::~DirListing() {
  if (!impl_ || impl_.use_count() != 1) return;
  // The walk comes back up from a directory it walked: the parent's handle
  // is opened again through ".." when it was given up on the way down.
  if (impl_->walked) ReopenParentThrough(*impl_->dir);
  Workers().Dispose(std::move(impl_));
}

DirListing DirListing::Read(std::string_view dos_path, uint16_t* error, WalkOptions options) {
  Workers();  // raises the open-file limit before the first directory is opened
  int err = 0;
  Top top = OpenTop(dos_path, options, &err);
  uint16_t dos_error = DirectoryError(err);
  std::shared_ptr<Listing> listing;
  if (top.dir) {
    DirUse use(*top.dir);
    int reason = failure::kNone;
    const WalkContext walk{top.identity.device, options.ordinary_files_only};
    listing = ReadEntries(top.dir, use.fd(), top.identity, walk, &dos_error, &reason);
    if (listing) listing->walked = true;
  }
  if (dos_error == dos_error::kNone) dos_error = dos_error::kPathNotFound;
  if (error) *error = listing ? dos_error::kNone : dos_error;
  return DirListing(std::move(listing));
}

bool DirListing::IsRoot() const { return impl_ && impl_->is_root; }

void DirListing::LeaveIfInside() const {
  if (!impl_ || !impl_->dir->parent) return;
  const DirHandle& top = *impl_->dir;
  int here = open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
  int err = 0;
  for (DirIdentity at; here >= 0 && IdentityOf(here, &at, &err);) {
    if (detail::SameDirectory(top, at)) {
      DirUse parent(*top.parent);
      if (parent.fd() >= 0) (void)!fchdir(parent.fd());
      break;
    }
    int up = openat(here, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
    DirIdentity above;
    const bool climbed = up >= 0 && IdentityOf(up, &above, &err) && above != at;
    close(here);
    here = climbed ? up : -1;
    if (!climbed && up >= 0) close(up);
  }
  if (here >= 0) close(here);
}

uint16_t DirListing::RemoveSelf(int* reason) const {
  int why = EBUSY;  // the root, or a top without its parent
  if (impl_ && impl_->dir->parent) {
    const DirHandle& top = *impl_->dir;
    DirUse parent(*top.parent);
    const std::string name = parent.fd() < 0 || !top.name.empty() ? top.name : NameIn(parent.fd(), top);
    why = name.empty() && parent.fd() >= 0 ? ENOENT : RemoveDirectoryIn(parent, name, top.removals.get(), 0);
  }
  if (reason) *reason = why;
  return why == 0 ? dos_error::kNone : DirectoryError(why);
}

DirSearch::DirSearch() = default;

DirSearch::~DirSearch() { FlushErasures(); }

void DirSearch::FlushErasures() {
  if (!erasures_) return;
  Workers().Submit(std::move(*erasures_));
  erasures_.reset();
}

uint16_t DirSearch::First(const DirListing& listing, uint8_t attribute_mask) {
  FlushErasures();
  listing_ = listing.impl_;
  mask_ = attribute_mask;
  if (!listing_) return dos_error::kPathNotFound;
  return Seek(0);
}

uint16_t DirSearch::Next() {
  if (!listing_) return dos_error::kNoMoreFiles;
  return Seek(index_ + 1);
}

uint16_t DirSearch::Seek(size_t from) {
  const auto& entries = listing_->entries;
  for (index_ = from; index_ < entries.size(); ++index_) {
    const Entry& e = entries[index_];
    if (!Matches(e.attributes, mask_)) continue;
    found_.name = DosName(e.disk_name);
    found_.attributes = e.attributes;
    found_.size = e.size;
    return dos_error::kNone;
  }
  return dos_error::kNoMoreFiles;
}

DirListing DirSearch::ReadFoundDirectory(uint16_t* error, int* reason) const {
  uint16_t err = dos_error::kPathNotFound;
  int why = ENOTDIR;
  std::shared_ptr<Listing> result;
  if (listing_ && index_ < listing_->entries.size() && listing_->entries[index_].mount_point) {
    why = failure::kMountPoint;
    err = DirectoryError(why);
  } else if (listing_ && index_ < listing_->entries.size() &&
             listing_->entries[index_].kind == EntryKind::Directory) {
    const Entry& e = listing_->entries[index_];
    std::shared_ptr<PendingRead> ahead = std::move(e.ahead);
    bool read_here = true;
    if (ahead) {
      --listing_->readahead_waiting;
      std::unique_lock lock(ahead->mutex);
      // A read ahead that ran out of descriptors is tried again here.
      if (ahead->state == PendingRead::State::Done && ahead->error != dos_error::kTooManyOpenFiles) {
        result = std::move(ahead->result);
        err = ahead->error;
        why = ahead->reason;
        read_here = false;
      } else {
        // Not read yet, or a worker is at it: reading it here costs less
        // than waiting to be woken when the worker is done.
        ahead->state = PendingRead::State::Claimed;
      }
    }
    if (read_here) result = ReadSubdirectory(listing_->dir, e.disk_name, listing_->walk, &err, &why);
    if (result) {
      result->walked = true;
      e.walked = result->dir->removals;
    } else {
      e.read_reason = why;
      e.mount_point = why == failure::kMountPoint;
    }
    // The new directory is walked next, then the rest of this one; this one
    // is topped up in quarters, so that workers are woken for several at once.
    const Listing* rest = listing_->readahead_waiting <= kReadaheadPerLevel * 3 / 4 ? listing_.get() : nullptr;
    Workers().QueueSubdirectories(result.get(), rest, kReadaheadPerLevel, false);
  }
  if (error) *error = err;
  if (reason) *reason = result ? failure::kNone : why;
  return DirListing(std::move(result));
}

uint16_t DirSearch::SetFoundAttributes(uint8_t attributes) const {
  if (!listing_ || index_ >= listing_->entries.size()) return dos_error::kFileNotFound;
  const Entry& e = listing_->entries[index_];
  if (e.kind == EntryKind::DotDot) return dos_error::kAccessDenied;
  if (e.kind == EntryKind::Link) return dos_error::kNone;
  if (e.mode == 0) return dos_error::kAccessDenied;
  mode_t permissions = e.mode & 07777;
  mode_t wanted = (attributes & attr::kReadOnly) ? (permissions & ~S_IWUSR) : (permissions | S_IWUSR);
  if (wanted == permissions) return dos_error::kNone;
  DirUse dir(*listing_->dir);
  if (dir.fd() < 0) return DirectoryError(dir.error());
  int rc = e.kind == EntryKind::Dot ? fchmod(dir.fd(), wanted)
                                    : fchmodat(dir.fd(), e.disk_name.c_str(), wanted, AT_SYMLINK_NOFOLLOW);
  return rc == 0 ? dos_error::kNone : DosErrorFromErrno(errno);
}

void DirSearch::QueueEraseFound() {
  if (!listing_ || index_ >= listing_->entries.size()) return;
  const Entry& e = listing_->entries[index_];
  switch (e.kind) {
    case EntryKind::Dot:
    case EntryKind::DotDot:
    case EntryKind::Directory: return;
    default: break;
  }
  if (!erasures_) {
    erasures_ = std::make_unique<EraseBatch>();
    erasures_->dir = listing_->dir;
    CountInside(*listing_->dir->removals);  // from the first name on, so that the directory's removal waits for it
  }
  erasures_->names.append(e.disk_name);
  erasures_->names.push_back('\0');
  erasures_->sizes.push_back(e.size);
  if (erasures_->sizes.size() >= kEraseBatchNames) FlushErasures();
}

void DirSearch::QueueRemoveFoundDirectory() {
  if (!listing_ || index_ >= listing_->entries.size()) return;
  const Entry& e = listing_->entries[index_];
  if (e.kind != EntryKind::Directory) return;
  const DirPtr& parent = listing_->dir;
  CountInside(*parent->removals);
  DirRemoval removal{parent, e.disk_name, e.walked, e.read_reason, e.mount_point};
  if (removal.self) {
    std::lock_guard lock(removal.self->mutex);
    if (removal.self->pending > 0) {
      removal.self->waiting_removal = {parent, e.disk_name, e.read_reason};
      return;
    }
  }
  Workers().Submit(std::move(removal));
}

void SetRemovalFailureHook(std::function<void(const RemovalFailure&)> hook) {
  std::lock_guard lock(failure_hook_mutex);
  failure_hook = std::move(hook);
}

void FinishQueuedRemovals() { Workers().Finish(); }

RemovalTally QueuedRemovalsDone() {
  return {removed_files.load(), removed_bytes.load(), removed_directories.load()};
}

}  // namespace platform

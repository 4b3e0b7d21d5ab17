#include "platform/dos/dir_search.h"

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <initializer_list>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/dos/cp437.h"
#include "platform/dos/dos_directories.h"
#include "platform/dos/dos_files.h"
#include "platform/dos/environment_number.h"

namespace platform {

namespace detail {

struct DirHandle {
  explicit DirHandle(int descriptor) : fd(descriptor) {}
  DirHandle(const DirHandle&) = delete;
  DirHandle& operator=(const DirHandle&) = delete;
  ~DirHandle() { close(fd); }

  // Waits until the queued deletions in this directory are done.
  void WaitForErasures() {
    std::unique_lock lock(mutex);
    idle.wait(lock, [this] { return queued_erasures == 0; });
  }

  int fd;
  std::mutex mutex;
  std::condition_variable idle;
  size_t queued_erasures = 0;  // batches not yet done
};

enum class EntryKind : uint8_t { Dot, DotDot, Directory, Regular, Link, Special, Unknown };

struct PendingRead;

struct Entry {
  std::string disk_name;
  EntryKind kind = EntryKind::Unknown;
  uint8_t attributes = 0;
  mode_t mode = 0;  // 0 when the entry could not be examined
  uint64_t size = 0;
  // Readahead of a subdirectory; taken (and dropped) by the one walker that
  // owns the listing.
  mutable std::shared_ptr<PendingRead> ahead;
  // The subdirectory as the walker read it, for its queued deletions.
  mutable std::weak_ptr<DirHandle> opened;
};

struct Listing {
  std::shared_ptr<DirHandle> dir;
  std::vector<Entry> entries;
  bool is_root = false;
  // Entries before this one have had their turn for the readahead; of those,
  // `readahead_waiting` are queued or read and not yet taken by the walker.
  mutable size_t readahead_scanned = 0;
  mutable size_t readahead_waiting = 0;
};

}  // namespace detail

namespace {

using detail::DirHandle;
using detail::Entry;
using detail::EntryKind;
using detail::Listing;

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
constexpr size_t kQueuedEraseBatches = 256;

}  // namespace

namespace detail {

struct PendingRead {
  enum class State { Queued, Reading, Done, Claimed };

  PendingRead(std::shared_ptr<DirHandle> parent_dir, std::string name)
      : parent(std::move(parent_dir)), disk_name(std::move(name)) {
    pending_listings.fetch_add(1, std::memory_order_relaxed);
  }
  ~PendingRead() {
    pending_listings.fetch_sub(1, std::memory_order_relaxed);
    pending_entries.fetch_sub(entries, std::memory_order_relaxed);
  }

  std::shared_ptr<DirHandle> parent;  // stays open until the read is done
  std::string disk_name;
  std::mutex mutex;
  State state = State::Queued;
  std::shared_ptr<Listing> result;
  size_t entries = 0;  // of the result, while it waits here
  uint16_t error = dos_error::kNone;
};

}  // namespace detail

namespace {

using detail::PendingRead;

std::shared_ptr<Listing> ReadListing(int at_fd, const char* path, uint16_t* error);

// Names to delete in one directory, handed to the workers in one piece.
struct EraseBatch {
  std::shared_ptr<DirHandle> dir;
  std::vector<std::string> names;

  void Run() {
    for (const auto& name : names) (void)unlinkat(dir->fd, name.c_str(), 0);
    {
      std::lock_guard lock(dir->mutex);
      --dir->queued_erasures;
    }
    dir->idle.notify_all();
  }
};

// One worker for each processor beside the walker's, at most eight: even on
// a busy machine the workers win, as each thread gets its turn.
// VANTOREL_WALK_WORKERS=N sets the number (0: the walker does all itself).
unsigned WorkerCount() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  int cpus = sched_getaffinity(0, sizeof allowed, &allowed) == 0 ? CPU_COUNT(&allowed)
                                                                  : static_cast<int>(std::thread::hardware_concurrency());
  return static_cast<unsigned>(EnvironmentNumber("VANTOREL_WALK_WORKERS", std::clamp(cpus - 1, 1, 8), 0, 64));
}

// Deep trees keep one open directory per level: allow as many descriptors
// as the system lets this process have, and let the readahead hold a
// quarter of them.
size_t ReadaheadListingBudget() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return 64;
  if (limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
  return std::clamp<size_t>(static_cast<size_t>(limit.rlim_cur / 4), 16, 4096);
}

// Worker threads for the walkers. Reads: the newest queued subdirectory
// first; a listing queues its subdirectories so that the next directory a
// depth-first walk enters is on top. Deletions: queued batches in order,
// after any waiting read, since the walker waits for reads and only later
// for deletions.
class WorkerPool {
 public:
  WorkerPool() : listing_budget_(ReadaheadListingBudget()) {
    const unsigned workers = WorkerCount();
    for (unsigned i = 0; i < workers; ++i) threads_.emplace_back([this] { Work(); });
  }
  ~WorkerPool() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
  }

  // Queues reads of a listing's subdirectories, in order, until `ahead` of
  // them wait for the walker or the readahead holds its share of open
  // directories (half of it for listings read in the background, so that
  // the walker's own next directories always find room). The listings'
  // batches go on the stack so that the first listing's first entry is on top.
  void QueueSubdirectories(std::initializer_list<const Listing*> by_priority, size_t ahead, bool background) {
    if (threads_.empty()) return;
    std::vector<std::vector<std::weak_ptr<PendingRead>>> batches;
    for (const Listing* listing : by_priority) {
      auto& batch = batches.emplace_back();
      if (!listing) continue;
      auto& entries = listing->entries;
      for (size_t& i = listing->readahead_scanned; i < entries.size() && listing->readahead_waiting < ahead; ++i) {
        const Entry& e = entries[i];
        if (e.kind != EntryKind::Directory) continue;
        const size_t listings = pending_listings.load(std::memory_order_relaxed);
        if (listings >= (background ? listing_budget_ / 2 : listing_budget_)) break;
        if (pending_entries.load(std::memory_order_relaxed) >= kReadaheadEntries) break;
        e.ahead = std::make_shared<PendingRead>(listing->dir, e.disk_name);
        ++listing->readahead_waiting;
        batch.push_back(e.ahead);
      }
    }
    size_t queued = 0, idle = 0;
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return;
      for (auto b = batches.rbegin(); b != batches.rend(); ++b) {
        stack_.insert(stack_.end(), b->rbegin(), b->rend());
        queued += b->size();
      }
      idle = idle_workers_;
    }
    for (size_t i = 0; i < std::min(queued, idle); ++i) wake_.notify_one();
  }

  // Queues a batch of deletions. With kQueuedEraseBatches already queued
  // the caller deletes the batch itself: the names waiting stay bounded and
  // the walker never waits for a worker.
  void QueueErasures(EraseBatch batch) {
    {
      std::lock_guard lock(batch.dir->mutex);
      ++batch.dir->queued_erasures;
    }
    {
      std::lock_guard lock(mutex_);
      if (!stopping_ && !threads_.empty() && erasures_.size() < kQueuedEraseBatches) {
        ++unfinished_erasures_;
        erasures_.push_back(std::move(batch));
        if (idle_workers_ > 0) wake_.notify_one();
        return;
      }
    }
    batch.Run();
  }

  // Runs here the queued batches of one directory (all with a null `dir`)
  // that no worker has taken yet, then waits for those that one has.
  void FinishErasures(const DirHandle* dir) {
    std::deque<EraseBatch> mine;
    {
      std::lock_guard lock(mutex_);
      for (auto it = erasures_.begin(); it != erasures_.end();) {
        if (dir == nullptr || it->dir.get() == dir) {
          mine.push_back(std::move(*it));
          it = erasures_.erase(it);
        } else {
          ++it;
        }
      }
    }
    for (EraseBatch& batch : mine) batch.Run();
    std::unique_lock lock(mutex_);
    unfinished_erasures_ -= mine.size();
    if (dir == nullptr) done_.wait(lock, [this] { return unfinished_erasures_ == 0; });
  }

 private:
  void Work() {
    for (;;) {
      std::shared_ptr<PendingRead> job;
      {
        std::unique_lock lock(mutex_);
        ++idle_workers_;
        wake_.wait(lock, [this] { return stopping_ || !stack_.empty() || !erasures_.empty(); });
        --idle_workers_;
        if (stopping_) return;
        if (stack_.empty()) {
          EraseBatch batch = std::move(erasures_.front());
          erasures_.pop_front();
          lock.unlock();
          batch.Run();
          lock.lock();
          --unfinished_erasures_;
          lock.unlock();
          done_.notify_all();
          continue;
        }
        job = stack_.back().lock();
        stack_.pop_back();
      }
      if (!job) continue;  // its listing is gone
      {
        std::lock_guard lock(job->mutex);
        if (job->state != PendingRead::State::Queued) continue;  // the walker read it itself
        job->state = PendingRead::State::Reading;
      }
      uint16_t error = dos_error::kNone;
      auto result = ReadListing(job->parent->fd, job->disk_name.c_str(), &error);
      {
        std::lock_guard lock(job->mutex);
        job->entries = result ? result->entries.size() : 0;
        pending_entries.fetch_add(job->entries, std::memory_order_relaxed);
        job->result = std::move(result);
        job->error = error;
        job->state = PendingRead::State::Done;
      }
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::vector<std::weak_ptr<PendingRead>> stack_;
  std::deque<EraseBatch> erasures_;
  size_t unfinished_erasures_ = 0;
  size_t idle_workers_ = 0;  // waiting for work
  const size_t listing_budget_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

WorkerPool& Workers() {
  static WorkerPool pool;
  return pool;
}

struct LinuxDirent64 {
  uint64_t d_ino;
  int64_t d_off;
  unsigned short d_reclen;
  unsigned char d_type;
  char d_name[1];
};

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

struct stat root_dir{};

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// A directory that is not there is a path not found, as for a DOS search.
uint16_t DirectoryError(int err) {
  uint16_t error = DosErrorFromErrno(err);
  return error == dos_error::kFileNotFound ? dos_error::kPathNotFound : error;
}

std::shared_ptr<Listing> ReadListing(int at_fd, const char* path, uint16_t* error) {
  int fd = openat(at_fd, path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    *error = DirectoryError(errno);
    return nullptr;
  }
  auto listing = std::make_shared<Listing>();
  listing->dir = std::make_shared<DirHandle>(fd);

  struct stat self{};
  static const bool root_known = stat("/", &root_dir) == 0;
  if (fstat(fd, &self) == 0 && root_known) listing->is_root = SameFile(self, root_dir);
  if (!listing->is_root) {
    Entry dot;
    dot.disk_name = ".";
    dot.kind = EntryKind::Dot;
    dot.mode = self.st_mode;
    Entry dotdot;
    dotdot.disk_name = "..";
    dotdot.kind = EntryKind::DotDot;
    listing->entries.push_back(std::move(dot));
    listing->entries.push_back(std::move(dotdot));
  }

  thread_local std::vector<char> buffer(64 * 1024);
  for (;;) {
    long got = syscall(SYS_getdents64, fd, buffer.data(), buffer.size());
    if (got < 0) {
      *error = DirectoryError(errno);
      return nullptr;
    }
    if (got == 0) break;
    for (long at = 0; at < got;) {
      auto* d = reinterpret_cast<const LinuxDirent64*>(buffer.data() + at);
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
    if (e.kind == EntryKind::Dot || e.kind == EntryKind::DotDot) {
      e.attributes = AttributesOf(e);
      continue;
    }
    struct stat st{};
    if (fstatat(fd, e.disk_name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
      e.kind = KindOfMode(st.st_mode);
      e.mode = st.st_mode;
      if (e.kind == EntryKind::Regular || e.kind == EntryKind::Link) e.size = static_cast<uint64_t>(st.st_size);
    }
    e.attributes = AttributesOf(e);
  }
  Workers().QueueSubdirectories({listing.get()}, kReadaheadOnRead, true);
  *error = dos_error::kNone;
  return listing;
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

DirListing DirListing::Read(std::string_view dos_path, uint16_t* error) {
  uint16_t err = dos_error::kNone;
  Workers();  // raises the open-file limit before the first directory is opened
  auto path = ExpandPath(dos_path, &err);
  std::shared_ptr<Listing> listing;
  if (path) listing = ReadListing(AT_FDCWD, path->linux.c_str(), &err);
  if (error) *error = err;
  return DirListing(std::move(listing));
}

bool DirListing::IsRoot() const { return impl_ && impl_->is_root; }

DirSearch::~DirSearch() { FlushErasures(); }

void DirSearch::FlushErasures() {
  if (erase_names_.empty()) return;
  Workers().QueueErasures(EraseBatch{listing_->dir, std::move(erase_names_)});
  erase_names_.clear();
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

DirListing DirSearch::ReadFoundDirectory(uint16_t* error) const {
  uint16_t err = dos_error::kPathNotFound;
  std::shared_ptr<Listing> result;
  if (listing_ && index_ < listing_->entries.size() && listing_->entries[index_].kind == EntryKind::Directory) {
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
        read_here = false;
      } else {
        // Not read yet, or a worker is at it: reading it here costs less
        // than waiting to be woken when the worker is done.
        ahead->state = PendingRead::State::Claimed;
      }
    }
    if (read_here) result = ReadListing(listing_->dir->fd, e.disk_name.c_str(), &err);
    if (result) e.opened = result->dir;
    // The new directory is walked next, then the rest of this one; this one
    // is topped up in halves, so that workers are woken for several at once.
    const Listing* rest = listing_->readahead_waiting <= kReadaheadPerLevel / 2 ? listing_.get() : nullptr;
    Workers().QueueSubdirectories({result.get(), rest}, kReadaheadPerLevel, false);
  }
  if (error) *error = err;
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
  int rc = e.kind == EntryKind::Dot ? fchmod(listing_->dir->fd, wanted)
                                    : fchmodat(listing_->dir->fd, e.disk_name.c_str(), wanted, AT_SYMLINK_NOFOLLOW);
  return rc == 0 ? dos_error::kNone : DosErrorFromErrno(errno);
}

uint16_t DirSearch::EraseFound() const {
  if (!listing_ || index_ >= listing_->entries.size()) return dos_error::kFileNotFound;
  const Entry& e = listing_->entries[index_];
  switch (e.kind) {
    case EntryKind::Dot:
    case EntryKind::DotDot:
    case EntryKind::Directory: return dos_error::kAccessDenied;
    default: break;
  }
  return unlinkat(listing_->dir->fd, e.disk_name.c_str(), 0) == 0 ? dos_error::kNone
                                                                  : DosErrorFromErrno(errno);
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
  erase_names_.push_back(e.disk_name);
  if (erase_names_.size() >= kEraseBatchNames) FlushErasures();
}

uint16_t DirSearch::RemoveFoundDirectory() const {
  if (!listing_ || index_ >= listing_->entries.size()) return dos_error::kPathNotFound;
  const Entry& e = listing_->entries[index_];
  if (e.kind != EntryKind::Directory) return dos_error::kAccessDenied;
  if (auto opened = e.opened.lock()) {
    Workers().FinishErasures(opened.get());
    opened->WaitForErasures();
  }
  return unlinkat(listing_->dir->fd, e.disk_name.c_str(), AT_REMOVEDIR) == 0
             ? dos_error::kNone
             : DosErrorFromErrno(errno);
}

void FinishQueuedErasures() { Workers().FinishErasures(nullptr); }

}  // namespace platform

/*
 * Reads one directory into a Listing in two passes: getdents64 gives names, types and inodes, then
 * Examine adds mode, size and DOS attributes. ReadSubdirectory opens a child through its parent,
 * turns a mount point away and leaves the rest to ReadEntries. The entries of a wide directory are
 * shared out in chunks between the reader and the workers, so the vector must not grow or move
 * during the second pass. A listing joins the readahead only when it is complete.
 */
#include "platform/walk/listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <string_view>

#include "platform/dos/dos_files.h"
#include "platform/walk/read_ahead.h"
#include "platform/walk/worker_pool.h"

namespace platform::detail {

namespace {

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
  // Mode 0 means not examined and must not show as read-only.
  if (e.kind != EntryKind::Link && e.mode != 0 && (e.mode & S_IWUSR) == 0) a |= attr::kReadOnly;
  if (e.kind != EntryKind::Dot && e.kind != EntryKind::DotDot && e.disk_name.starts_with('.')) {
    a |= attr::kHidden;
  }
  return a;
}

// Whether a walk looks at what statx tells of an entry. A subdirectory is
// examined when it is read.
bool Examined(const Entry& e, const WalkContext& walk) {
  switch (e.kind) {
    case EntryKind::Dot:
    case EntryKind::DotDot:
    case EntryKind::Directory: return false;
    case EntryKind::Special: return !walk.ordinary_files_only;
    // An entry of Unknown type comes here too, since only statx can tell what it is.
    default: return !walk.ordinary_files_only || !e.disk_name.starts_with('.');
  }
}

void Examine(Entry& e, int fd, const WalkContext& walk) {
  if (Examined(e, walk)) {
    struct statx st{};
    constexpr unsigned kWanted = STATX_TYPE | STATX_MODE | STATX_SIZE;
    if (statx(fd, e.disk_name.c_str(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, kWanted, &st) == 0) {
      // The type from statx replaces the one getdents gave, so an Unknown entry can become a
      // directory here; that is why the mount point test follows.
      e.kind = KindOfMode(st.stx_mode);
      e.mode = st.stx_mode;
      if (e.kind == EntryKind::Regular || e.kind == EntryKind::Link) e.size = st.stx_size;
      e.mount_point = e.kind == EntryKind::Directory &&
                      walk.Leaves(makedev(st.stx_dev_major, st.stx_dev_minor), IsMountRoot(st));
    } else {
      e.examine_reason = errno;
    }
  }
  // Comes last because kind and mode may just have changed, and runs for entries that were not
  // examined as well.
  e.attributes = AttributesOf(e);
}

// The entries of one wide directory, examined in chunks that the reader and
// the workers take in turn. The reader holds the directory's descriptor
// until every chunk is done.
struct SharedExamination {
  static constexpr size_t kChunk = 256;

  SharedExamination(std::vector<Entry>& all, int descriptor, const WalkContext& context)
      : entries(all), fd(descriptor), walk(context), chunks((all.size() + kChunk - 1) / kChunk) {}

  // Examines chunks until none is left.
  void Help() {
    // Each number goes to one thread only, and numbers past the end just stop the loop. With 1500
    // entries there are 6 chunks, the last covering 1280 to 1499.
    for (size_t chunk; (chunk = next.fetch_add(1)) < chunks;) {
      const size_t end = std::min(entries.size(), (chunk + 1) * kChunk);
      for (size_t i = chunk * kChunk; i < end; ++i) Examine(entries[i], fd, walk);
      // The release here and the acquire in Run make the examined entries visible to the reader.
      // Only the thread that finishes the last chunk wakes it.
      if (done.fetch_add(1, std::memory_order_acq_rel) + 1 == chunks) done.notify_all();
    }
  }

  // Helps, then waits for the chunks that others took.
  void Run() {
    Help();
    for (size_t seen; (seen = done.load(std::memory_order_acquire)) < chunks;) done.wait(seen);
  }

  std::vector<Entry>& entries;
  const int fd;
  const WalkContext walk;
  const size_t chunks;
  std::atomic<size_t> next{0};
  std::atomic<size_t> done{0};
};

}  // namespace

std::string ChildOrder(const Listing& listing, size_t index) {
  std::string order = listing.order;
  if (order.size() >= 4 * kOrderLevels) return order;
  // Highest byte first makes string order the same as number order: index 258 is appended as the
  // bytes 0, 0, 1, 2 and sorts after index 2.
  for (int shift = 24; shift >= 0; shift -= 8) order.push_back(static_cast<char>((index >> shift) & 0xFF));
  return order;
}

std::shared_ptr<Listing> ReadEntries(const DirPtr& dir, int fd, const DirIdentity& identity, const WalkContext& walk,
                                     std::string order, uint16_t* error, int* reason, bool background) {
  auto listing = std::make_shared<Listing>();
  listing->dir = dir;
  listing->walk = walk;
  listing->order = std::move(order);
  listing->is_root = IsFileSystemRoot(identity);
  listing->background = background;
  if (!listing->is_root) {
    Entry dot;
    dot.disk_name = ".";
    dot.kind = EntryKind::Dot;
    // "." is not examined later, so its mode is taken from the open directory; with 0
    // SetFoundAttributes would refuse it.
    dot.mode = identity.mode;
    Entry dotdot;
    dotdot.disk_name = "..";
    dotdot.kind = EntryKind::DotDot;
    listing->entries.push_back(std::move(dot));
    listing->entries.push_back(std::move(dotdot));
  }

  // One buffer for each thread, kept from one directory to the next, so that threads can read at
  // the same time without allocating for every read.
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
    // With room for 1000 entries and 1200 needed, this reserves 2000.
    if (const size_t needed = entries.size() + records; needed > entries.capacity()) {
      entries.reserve(std::max(needed, 2 * entries.capacity()));
    }
    for (long at = 0; at < got;) {
      auto* d = reinterpret_cast<const dirent64*>(buffer.data() + at);
      at += d->d_reclen;
      std::string_view name(d->d_name);
      if (name == "." || name == "..") continue;
      Entry e;
      // The name is copied, as the next getdents64 overwrites the buffer.
      e.disk_name = name;
      e.kind = KindOfType(d->d_type);
      e.inode = d->d_ino;
      listing->entries.push_back(std::move(e));
    }
  }

  if (listing->entries.size() >= kSharedExamination && Workers().Available()) {
    // Shared ownership lets a helper that starts late, or is still in notify_all, touch the
    // counters after Run has returned. Finding no chunk left, it does not touch the entries, which
    // may be gone by then.
    auto shared = std::make_shared<SharedExamination>(listing->entries, fd, walk);
    // The reader works too, so one helper fewer than there are chunks is asked for: 3 for 1024
    // entries.
    Workers().Share([shared] { shared->Help(); }, shared->chunks - 1);
    shared->Run();
  } else {
    for (Entry& e : listing->entries) Examine(e, fd, walk);
  }
  // Counted after the examination, which may have turned Unknown entries into directories.
  for (const Entry& e : listing->entries) listing->subdirectories += e.kind == EntryKind::Directory ? 1 : 0;
  // From here on other threads may use the listing, so its entries must be final.
  if (background) Workers().Join(listing);
  *error = dos_error::kNone;
  *reason = failure::kNone;
  return listing;
}

std::shared_ptr<Listing> ReadSubdirectory(const DirPtr& parent, const std::string& name, const WalkContext& walk,
                                          std::string order, uint16_t* error, int* reason, bool background) {
  DirIdentity identity;
  int err = 0, fd = -1;
  DirPtr dir = OpenChild(parent, name, false, walk.keep_access_times, &identity, &fd, &err);
  if (!dir) {
    *reason = err;
    *error = DirectoryError(err);
    return nullptr;
  }
  std::shared_ptr<Listing> listing;
  // Tested on the directory actually opened and before any entry is read, so nothing of another
  // file system gets into the listing.
  if (walk.Leaves(identity.device, identity.mount_root)) {
    *reason = failure::kMountPoint;
    *error = DirectoryError(*reason);
  } else {
    listing = ReadEntries(dir, fd, identity, walk, std::move(order), error, reason, background);
  }
  // Gives back the use that OpenChild took, whether or not the read succeeded; the listing keeps
  // the handle itself.
  Release(*dir);
  return listing;
}

}  // namespace platform::detail

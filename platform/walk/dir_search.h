#pragma once
// Directory searches of the tree walkers: DOS find-first and find-next with
// an attribute mask, over a directory that is read from the file system once.
//
// A DirListing is one directory's entries as read at one moment: the names
// and types (getdents), then each entry's mode and size (statx, never
// following a link; a subdirectory is examined when it is read). Several
// searches run over the same listing, so a walker that goes through a
// directory twice (subdirectories first, then the entries) reads it once. While a listing is alive, a small pool of reader threads reads its
// subdirectories ahead, nearest first, so a depth-first walk seldom waits for
// the file system. Readahead is bounded: some hundred listings per level of
// the walk's path, a quarter of a million names read ahead in all, and a
// share of the open directories, so memory grows with the depth and the
// widest directory, never with the size of the tree.
//
// Every directory is reached through the handle of the one it was found in,
// never by a path put together again: a name that holds "\" or ".." cannot
// lead anywhere else, and no path grows with the depth of the tree. The
// handles open at once are bounded (most of the open-file limit); one given
// up is opened again through its parent, or through ".." of the child the
// walk comes back from, and must still be the same directory.
//
// A walk stays on the file system of its top: a directory on which another
// file system (or another mount of this one) is mounted is a mount point,
// never read, changed or removed; reading it tells so.
//
// The entries are DOS entries: "." and ".." first (except in the root), then
// the names on disk. Attributes on Linux:
//   directory  a real directory (a link to one is not)
//   read-only  the owner write bit is clear
//   hidden     the name starts with "."
//   system     a device, FIFO or socket
//   archive    a regular file
// A link is an entry of its own (attributes 0 unless hidden, its own size);
// nothing here ever reads, changes or deletes what a link points to, except
// the top that a reader names, when it asks to follow it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/dos/dos_files.h"
#include "platform/dos/dos_path.h"

namespace platform {

namespace detail {
struct Listing;
struct EraseBatch;
}

// Why a directory could not be read or an entry not removed, for messages:
// the host's error number (errno), or one of these.
namespace failure {
constexpr int kNone = 0;
constexpr int kMountPoint = -1;   // a file system is mounted there; left alone
constexpr int kReplaced = -2;     // another directory took its place during the walk
constexpr int kKeptEntries = -3;  // not empty: entries inside could not be removed
}  // namespace failure

// The reason in words: "Permission denied", "A file system is mounted there".
std::string FailureText(int reason);

// An entry that a queued removal could not remove.
struct RemovalFailure {
  std::string path;  // below the walk's top: the names on disk joined by "/"
  int reason = failure::kNone;
};

// What the queued removals have removed so far.
struct RemovalTally {
  uint64_t files = 0;  // files, links, devices, FIFOs and sockets
  uint64_t bytes = 0;  // their sizes
  uint64_t directories = 0;
};

// How a walk reads its tree.
struct WalkOptions {
  // How the top's path finds its directories (dos_path.h).
  NameRule top_names = NameRule::Find;
  // A top named by a link is followed (as du -H does) rather than refused.
  // Links inside the tree are never followed.
  bool follow_top_link = false;
  // Only what a search with the mask 32 (archive) finds is examined: hidden
  // entries, devices, FIFOs and sockets keep size 0 and a clear read-only
  // bit, which saves a call for each.
  bool ordinary_files_only = false;
};

class DirListing {
 public:
  DirListing() = default;
  DirListing(const DirListing&) = default;
  DirListing(DirListing&&) = default;
  DirListing& operator=(const DirListing&) = default;
  DirListing& operator=(DirListing&&) = default;
  // The last one of a listing hands it to a worker, which frees it and
  // closes its directory, so that a walk does not wait for that.
  ~DirListing();

  // Reads the directory a DOS path names (a closing "\" is accepted), the
  // top of a walk. A relative path is opened from the working directory, so
  // neither its length nor the working directory's is limited.
  static DirListing Read(std::string_view dos_path, uint16_t* error = nullptr, WalkOptions options = {});

  bool IsOpen() const { return impl_ != nullptr; }
  // True for the file system root, which holds no "." and "..".
  bool IsRoot() const;

  // For the top of a removal: when the working directory is this directory
  // or lies below it, it changes to this directory's parent.
  void LeaveIfInside() const;
  // Removes this directory (the top of a removal, read by Read) from its
  // parent; call it when the queued removals are done. Fails with
  // failure::kKeptEntries when it is not empty because entries inside it
  // could not be removed.
  uint16_t RemoveSelf(int* reason = nullptr) const;

 private:
  explicit DirListing(std::shared_ptr<const detail::Listing> impl) : impl_(std::move(impl)) {}
  std::shared_ptr<const detail::Listing> impl_;
  friend class DirSearch;
};

class DirSearch {
 public:
  DirSearch();
  DirSearch(const DirSearch&) = delete;
  DirSearch& operator=(const DirSearch&) = delete;
  // Hands the deletions still gathered to the workers.
  ~DirSearch();

  // Find-first of "*.*" with an attribute mask (DOS rules: normal, read-only
  // and archive entries always match; hidden, system and directory entries
  // only when their bit is in the mask). Returns 0 with an entry in Found(),
  // 18 (no more files) when none matches, 3 for a listing that was not read.
  uint16_t First(const DirListing& listing, uint8_t attribute_mask);
  // Find-next: 0 with the next matching entry, 18 at the end.
  uint16_t Next();
  const FileInfo& Found() const { return found_; }

  // The found subdirectory, read (or taken from the readahead). "." and
  // "..", and anything that is not a real directory, give DOS error 3, a
  // mount point error 5 (with the reason failure::kMountPoint); `reason`
  // tells why it was not read.
  DirListing ReadFoundDirectory(uint16_t* error = nullptr, int* reason = nullptr) const;
  // Sets the read-only attribute (the owner write bit) of the found entry;
  // the other bits follow from the name and the type and stay as they are.
  // "." is the directory itself, so clearing read-only on it lets its
  // entries be deleted; ".." is refused; a link is left as it is.
  uint16_t SetFoundAttributes(uint8_t attributes) const;

  // Removals, done by worker threads. QueueEraseFound deletes the found
  // file, link, device, FIFO or socket (a directory, "." and ".." are let
  // be); QueueRemoveFoundDirectory removes the found directory, which must
  // then be empty ("." and "..", and a mount point found when it was read,
  // are refused). The names of one directory go in batches, so deletions in
  // several directories overlap with the walk; a directory is removed once
  // everything queued inside it is done (its own searches ended first).
  // Each removal that fails is handed to the failure hook
  // (SetRemovalFailureHook), except a directory left because something
  // inside it was; what they removed is in QueuedRemovalsDone.
  void QueueEraseFound();
  void QueueRemoveFoundDirectory();

 private:
  uint16_t Seek(size_t from);
  void FlushErasures();

  std::shared_ptr<const detail::Listing> listing_;
  uint8_t mask_ = 0;
  size_t index_ = 0;
  FileInfo found_;
  std::unique_ptr<detail::EraseBatch> erasures_;
};

// Called for each queued removal that failed, from the thread that tried it,
// one call at a time.
void SetRemovalFailureHook(std::function<void(const RemovalFailure&)> hook);
// Waits until every queued removal is done (this thread helps with them).
void FinishQueuedRemovals();
RemovalTally QueuedRemovalsDone();

}  // namespace platform

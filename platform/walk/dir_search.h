#pragma once
// Directory searches of the tree walk: DOS find-first and find-next with an
// attribute mask, over a directory that is read from the file system once
// (listing.h) and reached through the directory it was found in
// (dir_handles.h). While a walker goes down, workers read the next
// directories ahead (read_ahead.h) and carry out the removals it queues
// (queued_removals.h).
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
#include <memory>
#include <string_view>

#include "platform/dos/dos_files.h"
#include "platform/dos/dos_path.h"
#include "platform/walk/failure_reason.h"

namespace platform {

namespace detail {
struct Listing;
struct EraseBatch;
}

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
  // Directories are read without changing their access times, where the
  // process may ask so (its own, or as root): a walk that must leave the
  // tree as it found it.
  bool keep_access_times = false;
};

// Why the top of a walk was not read.
struct TopFailure {
  int reason = failure::kNone;  // the host's error number, or the walk's own
  bool exists = false;          // something is there: not a directory, or not readable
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
  // top of a walk (walk_top.h); `failure` tells why it was not.
  static DirListing Read(std::string_view dos_path, uint16_t* error = nullptr, WalkOptions options = {},
                         TopFailure* failure = nullptr);

  bool IsOpen() const { return impl_ != nullptr; }
  // True for the file system root, which holds no "." and "..".
  bool IsRoot() const;
  // The Linux path of the top (read by Read) as the kernel resolved it, ""
  // when it cannot tell.
  std::string KernelPath() const;

  // Whether this process may delete the entries of this directory: 0, or
  // the reason it may not (it needs write and search permission, which a
  // removal gives a folder of the process's own owner first; a read-only
  // file system). What a removal would meet, known without changing anything.
  int MayEmpty() const;
  // The same for removing this directory (a top read by Read) from its parent.
  int MayRemoveSelf() const;

  // For the top of a removal: when the working directory is this directory
  // or lies below it, it changes to this directory's parent.
  void LeaveIfInside() const;
  // Removes this directory (the top of a removal, read by Read) from its
  // parent; call it when the queued removals (queued_removals.h) are done.
  // Fails with failure::kKeptEntries when it is not empty because entries
  // inside it could not be removed.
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
  // The found entry's name as it is on disk.
  const std::string& FoundDiskName() const;
  // Why the found entry could not be examined (its type, mode and size
  // then unknown: 0), or failure::kNone.
  int FoundFailure() const;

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

  std::shared_ptr<const detail::Listing> listing_;
  uint8_t mask_ = 0;
  size_t index_ = 0;
  FileInfo found_;
  std::unique_ptr<detail::EraseBatch> erasures_;
};

}  // namespace platform

#pragma once
// Directory searches of the tree walkers: DOS find-first and find-next with
// an attribute mask, over a directory that is read from the file system once.
//
// A DirListing is one directory's entries as read at one moment: the names
// (getdents), then each entry's type, mode and size (fstatat, never following
// a link). Several searches run over the same listing, so a walker that goes
// through a directory twice (subdirectories first, then the entries) reads it
// once. While a listing is alive, a small pool of reader threads reads its
// subdirectories ahead, nearest first, so a depth-first walk seldom waits for
// the file system. Readahead is bounded: some hundred listings per level of
// the walk's path, a quarter of a million names read ahead in all, and a
// share of the open-file limit (each listing holds its directory open), so
// memory grows with the depth and the widest directory, never with the size
// of the tree.
//
// The entries are DOS entries: "." and ".." first (except in the root), then
// the names on disk. Attributes on Linux:
//   directory  a real directory (a link to one is not)
//   read-only  the owner write bit is clear
//   hidden     the name starts with "."
//   system     a device, FIFO or socket
//   archive    a regular file
// A link is an entry of its own (attributes 0 unless hidden, its own size);
// nothing here ever reads, changes or deletes what a link points to.
//
// The services on a found entry (delete, remove, set attributes, read as a
// directory) reach it through the handle of the directory it was found in,
// never by a path put together again, so a name that holds "\" or ".." can
// not lead anywhere else.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos_files.h"

namespace platform {

namespace detail {
struct Listing;
}

class DirListing {
 public:
  DirListing() = default;
  // Reads the directory a DOS path names (a closing "\" is accepted). A link
  // as the last component is not followed: it is no directory to walk.
  static DirListing Read(std::string_view dos_path, uint16_t* error = nullptr);

  bool IsOpen() const { return impl_ != nullptr; }
  // True for the file system root, which holds no "." and "..".
  bool IsRoot() const;

 private:
  explicit DirListing(std::shared_ptr<const detail::Listing> impl) : impl_(std::move(impl)) {}
  std::shared_ptr<const detail::Listing> impl_;
  friend class DirSearch;
};

class DirSearch {
 public:
  DirSearch() = default;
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

  // The found subdirectory, read (or taken from the readahead). "." and ".."
  // and anything that is not a real directory give DOS error 3.
  DirListing ReadFoundDirectory(uint16_t* error = nullptr) const;
  // Sets the read-only attribute (the owner write bit) of the found entry;
  // the other bits follow from the name and the type and stay as they are.
  // "." is the directory itself, so clearing read-only on it lets its
  // entries be deleted; ".." is refused; a link is left as it is.
  uint16_t SetFoundAttributes(uint8_t attributes) const;
  // Deletes the found file, link, device, FIFO or socket; a directory is refused.
  uint16_t EraseFound() const;
  // The same deletion, done by a worker thread: the names of one directory
  // go in batches, so deletions in several directories overlap with the
  // walk. The outcome is not reported; the tree remover ignores it as it
  // ignores the outcome of EraseFound. RemoveFoundDirectory of the directory
  // waits for its queued deletions; FinishQueuedErasures for all of them.
  void QueueEraseFound();
  // Removes the found directory, which must be empty; "." and ".." are
  // refused. Waits first for the deletions queued inside it.
  uint16_t RemoveFoundDirectory() const;

 private:
  uint16_t Seek(size_t from);
  void FlushErasures();

  std::shared_ptr<const detail::Listing> listing_;
  uint8_t mask_ = 0;
  size_t index_ = 0;
  FileInfo found_;
  std::vector<std::string> erase_names_;
};

// Waits until every deletion queued with QueueEraseFound is done.
void FinishQueuedErasures();

}  // namespace platform

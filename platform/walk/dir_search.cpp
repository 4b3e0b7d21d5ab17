/*
 * Runs DOS searches over directory listings and acts on the entry found. DirListing::Read opens
 * the top and reads it into a shared Listing; a DirSearch holds a reference to one and an index
 * that Seek moves to the next entry the mask lets through. ReadFoundDirectory makes another
 * DirListing from the found entry, so a walker goes down by searching the result in turn. What
 * that read tells is kept in the entry, where QueueRemoveFoundDirectory picks it up, so the read
 * comes before the removal is queued.
 */
#include "platform/walk/dir_search.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/dos/dos_directories.h"
#include "platform/walk/dir_handles.h"
#include "platform/walk/listing.h"
#include "platform/walk/queued_removals.h"
#include "platform/walk/read_ahead.h"
#include "platform/walk/walk_top.h"
#include "platform/walk/worker_pool.h"

namespace platform {

namespace {

using detail::DirPtr;
using detail::DirUse;
using detail::Entry;
using detail::EntryKind;
using detail::Listing;
using detail::Workers;

// Only these four bits can shut an entry out, and each one it has must be in the mask. A hidden
// directory searched for with kDirectory alone still has kHidden left over and is skipped;
// read-only and archive are never looked at.
bool Matches(uint8_t attributes, uint8_t mask) {
  constexpr uint8_t kSelective = attr::kHidden | attr::kSystem | attr::kDirectory | attr::kVolumeLabel;
  return (attributes & kSelective & ~mask) == 0;
}

}  // namespace

DirListing::~DirListing() {
  // Copies and searches still on the listing hold references too. If a search is the last to let
  // go, it frees the listing itself, without the steps below.
  if (!impl_ || impl_.use_count() != 1) return;
  // The walk comes back up from a directory it walked: the parent's handle
  // is opened again through ".." when it was given up on the way down.
  if (impl_->walked) detail::ReopenParentThrough(*impl_->dir);
  // This comes after the reopening above, which needs this directory's handle to get to "..".
  Workers().Dispose(std::move(impl_));
}

DirListing DirListing::Read(std::string_view dos_path, uint16_t* error, WalkOptions options, TopFailure* failure) {
  Workers();  // raises the open-file limit before the first directory is opened
  int err = 0;
  detail::Top top =
      detail::OpenTop(dos_path, options.top_names, options.follow_top_link, options.keep_access_times, &err);
  int reason = err;
  uint16_t dos_error = detail::DirectoryError(err);
  std::shared_ptr<Listing> listing;
  if (top.dir) {
    DirUse use(*top.dir);
    const detail::WalkContext walk{top.identity.device, options.ordinary_files_only, options.keep_access_times};
    listing = detail::ReadEntries(top.dir, use.fd(), top.identity, walk, "", &dos_error, &reason, false);
    if (listing) {
      listing->walked = true;
      Workers().Join(listing);
    }
  }
  // An open that failed with err still 0 must not pass for success: it becomes path not found, and
  // the reason ENOENT below. After a successful read the value is replaced as well, but the next
  // lines go by the listing.
  if (dos_error == dos_error::kNone) dos_error = dos_error::kPathNotFound;
  if (error) *error = listing ? dos_error::kNone : dos_error;
  if (failure) *failure = listing ? TopFailure{} : TopFailure{reason == 0 ? ENOENT : reason, top.exists};
  return DirListing(std::move(listing));
}

std::string DirListing::KernelPath() const { return impl_ ? detail::KernelPath(*impl_->dir) : ""; }

bool DirListing::IsRoot() const { return impl_ && impl_->is_root; }

namespace {

// Whether this process may delete entries of the directory `dir`: 0 or why not.
int MayDeleteIn(detail::DirHandle& dir, bool owner_may_fix) {
  DirUse use(dir);
  if (use.fd() < 0) return use.error();
  if (faccessat(use.fd(), ".", W_OK | X_OK, AT_EACCESS) == 0) return 0;
  const int reason = errno;
  struct stat st{};
  // A removal makes its owner's folder writable (SetFoundAttributes on ".").
  const bool fixed = owner_may_fix && reason == EACCES && fstat(use.fd(), &st) == 0 && st.st_uid == geteuid() &&
                     (st.st_mode & S_IXUSR) != 0;
  // Only write permission can be added, so the owner's search bit must be there already. Any other
  // reason, such as a read-only file system, stands.
  return fixed ? 0 : reason;
}

}  // namespace

int DirListing::MayEmpty() const { return impl_ ? MayDeleteIn(*impl_->dir, true) : ENOENT; }

int DirListing::MayRemoveSelf() const {
  if (!impl_ || !impl_->dir->parent) return EBUSY;
  // Lack of write permission in the parent is reported even when this process owns it.
  return MayDeleteIn(*impl_->dir->parent, false);
}

void DirListing::LeaveIfInside() const {
  if (impl_) detail::LeaveIfInside(*impl_->dir);
}

uint16_t DirListing::RemoveSelf(int* reason) const {
  const int why = impl_ ? detail::RemoveTop(*impl_->dir) : EBUSY;
  if (reason) *reason = why;
  return why == 0 ? dos_error::kNone : detail::DirectoryError(why);
}

DirSearch::DirSearch() = default;

DirSearch::~DirSearch() { detail::FlushErasures(erasures_); }

uint16_t DirSearch::First(const DirListing& listing, uint8_t attribute_mask) {
  detail::FlushErasures(erasures_);
  listing_ = listing.impl_;
  mask_ = attribute_mask;
  if (!listing_) return dos_error::kPathNotFound;
  return Seek(0);
}

uint16_t DirSearch::Next() {
  if (!listing_) return dos_error::kNoMoreFiles;
  return Seek(index_ + 1);
}

// Leaves index_ on the match, where Next and the Found functions take it up. Without a match
// index_ ends at or past the size, so the bounds checks of the other methods refuse the entry, and
// found_ keeps its former contents.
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

const std::string& DirSearch::FoundDiskName() const {
  static const std::string none;
  return listing_ && index_ < listing_->entries.size() ? listing_->entries[index_].disk_name : none;
}

int DirSearch::FoundFailure() const {
  return listing_ && index_ < listing_->entries.size() ? listing_->entries[index_].examine_reason : failure::kNone;
}

DirListing DirSearch::ReadFoundDirectory(uint16_t* error, int* reason) const {
  uint16_t err = dos_error::kPathNotFound;
  int why = ENOTDIR;
  std::shared_ptr<Listing> result;
  // The flag is set by Examine, for an entry whose type only statx could tell, or further down by
  // an earlier read that failed. Either way the directory is not opened again.
  if (listing_ && index_ < listing_->entries.size() && listing_->entries[index_].mount_point) {
    why = failure::kMountPoint;
    err = detail::DirectoryError(why);
  } else if (listing_ && index_ < listing_->entries.size() &&
             listing_->entries[index_].kind == EntryKind::Directory) {
    const Entry& e = listing_->entries[index_];
    result = detail::TakeSubdirectory(*listing_, e, &err, &why);
    if (result) {
      result->walked = true;
      e.walked = result->dir->removals;
    } else {
      e.read_reason = why;
      e.mount_point = why == failure::kMountPoint;
    }
    // The walker enters the first subdirectory of one it read itself at
    // once: no worker would read it sooner. One read by a worker is on the
    // frontier already.
    if (result && !result->background) {
      detail::SkipFirstSubdirectory(*result);
      // Once joined, the listing is open to the workers, so the first subdirectory has to be
      // skipped before this.
      Workers().Join(result);
    }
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
  // An examined entry has its type bits in the mode, so even permissions 000 do not give 0 here. A
  // subdirectory whose type came with its name is not examined and is refused; its bit is changed
  // through "." of its own listing.
  if (e.mode == 0) return dos_error::kAccessDenied;
  mode_t permissions = e.mode & 07777;
  // Only the owner write bit moves: 0644 becomes 0444 with kReadOnly, and 0555 becomes 0755
  // without it.
  mode_t wanted = (attributes & attr::kReadOnly) ? (permissions & ~S_IWUSR) : (permissions | S_IWUSR);
  if (wanted == permissions) return dos_error::kNone;
  DirUse dir(*listing_->dir);
  if (dir.fd() < 0) return detail::DirectoryError(dir.error());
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
    // An entry that statx could not examine is queued as well, with size 0.
    default: break;
  }
  detail::QueueErasure(erasures_, listing_->dir, e.disk_name, e.size, e.inode);
}

void DirSearch::QueueRemoveFoundDirectory() {
  if (!listing_ || index_ >= listing_->entries.size()) return;
  const Entry& e = listing_->entries[index_];
  if (e.kind != EntryKind::Directory) return;
  detail::QueueDirectoryRemoval(erasures_, {listing_->dir, e.disk_name, e.walked, e.read_reason, e.mount_point});
}

}  // namespace platform

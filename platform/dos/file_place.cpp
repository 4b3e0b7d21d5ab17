/*
 * Resolves a path to an open folder descriptor and a name, then does its checks and opens relative
 * to that descriptor. A place starts from a DOS path; links are then walked one at a time, each
 * hop testing who owns the link and opening the folder that its target lies in. The place finally
 * becomes a file, either strictly a regular one or whatever the name leads to. Failures leave a
 * DOS code for the caller and a reason text for a later notice.
 */
#include "platform/dos/file_place.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/dos/io_failure.h"

namespace platform {

namespace {

// Longest chain of links followed, as the kernel allows.
constexpr int kMaxLinks = 40;

// Notes the reason text even when the caller passes no error pointer.
std::nullopt_t Fail(uint16_t* error, int err) {
  const uint16_t code = DosErrorNoted(err);
  if (error) *error = code;
  return std::nullopt;
}

// The folder, readable when it may be (the writer lists it for its own
// strays), else only as a place to work in (a folder of mode 0300).
int OpenFolderAt(int base_fd, const char* path) {
  int fd = ::openat(base_fd, path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // O_PATH needs no read permission on the folder itself, and the descriptor still serves as a
  // base for the calls relative to it.
  if (fd < 0 && errno == EACCES) fd = ::openat(base_fd, path, O_PATH | O_DIRECTORY | O_CLOEXEC);
  return fd;
}

// A link that may be followed: the user's own, or one that the owner of a
// folder that no one else can change made there.
bool MayFollow(const struct stat& link, const struct stat& folder) {
  // The sticky bit makes no difference here: a folder that group or others may write to passes
  // only the user's own links.
  if (link.st_uid == ::geteuid()) return true;
  return link.st_uid == folder.st_uid && (folder.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace

FilePlace::FilePlace(FilePlace&& other) noexcept : folder_fd_(other.folder_fd_), name_(std::move(other.name_)) {
  // The descriptor has one owner; without this the source's destructor would close it under the
  // new place.
  other.folder_fd_ = -1;
}

FilePlace& FilePlace::operator=(FilePlace&& other) noexcept {
  if (this != &other) {
    if (folder_fd_ >= 0) ::close(folder_fd_);
    folder_fd_ = other.folder_fd_;
    name_ = std::move(other.name_);
    other.folder_fd_ = -1;
  }
  return *this;
}

FilePlace::~FilePlace() {
  if (folder_fd_ >= 0) ::close(folder_fd_);
}

std::optional<FilePlace> FilePlace::Of(std::string_view dos_path, NameRule rule, uint16_t* error) {
  DosPathParts parts = SplitDosPath(dos_path);
  if (parts.components.empty()) {
    // An empty path is a missing file, while a path with nothing after its drive or root names a
    // folder.
    Fail(error, dos_path.empty() ? ENOENT : EISDIR);
    return std::nullopt;
  }
  const std::string last = parts.components.back();
  if (last == "." || last == "..") {
    Fail(error, EISDIR);
    return std::nullopt;
  }
  parts.components.pop_back();

  std::string folder = parts.absolute ? "/" : "";
  for (const std::string& component : parts.components) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    folder += component;
  }
  // The folder must already exist, so it is looked up with Find whatever rule applies to the last
  // component.
  const PathResolution found_folder = ResolvePathDetailed(folder.empty() ? "." : folder, NameRule::Find);
  const int folder_fd = OpenFolderAt(AT_FDCWD, found_folder.linux.c_str());
  if (folder_fd < 0) {
    const int err = errno;
    // A missing folder is a path not found; the reason says it is missing.
    Fail(error, err == ENOENT ? ENOTDIR : err);
    // Must follow Fail, which has just noted the text for ENOTDIR; this puts the text for the
    // missing folder in its place and leaves the DOS code alone.
    if (err == ENOENT) NoteFailure(err);
    return std::nullopt;
  }
  const std::optional<std::string> entry = FindEntryAt(folder_fd, last, rule != NameRule::Find);
  if (error) *error = dos_error::kNone;
  return FilePlace(folder_fd, entry.value_or(last));
}

std::optional<FilePlace> FilePlace::OfLinkTarget(int base_fd, std::string_view target, uint16_t* error) {
  const size_t slash = target.rfind('/');
  const std::string name(slash == std::string_view::npos ? target : target.substr(slash + 1));
  std::string folder = slash == std::string_view::npos ? "." : std::string(target.substr(0, slash));
  // A target such as /a has its only slash at 0, which leaves the folder empty: it means the root.
  // An absolute folder makes openat ignore base_fd.
  if (folder.empty()) folder = "/";
  if (name.empty() || name == "." || name == "..") {
    Fail(error, EISDIR);
    return std::nullopt;
  }
  const int folder_fd = OpenFolderAt(base_fd, folder.c_str());
  if (folder_fd < 0) {
    Fail(error, errno);
    return std::nullopt;
  }
  return FilePlace(folder_fd, name);
}

std::optional<FilePlace> FilePlace::LinkTarget(uint16_t* error) const {
  struct stat entry, folder;
  if (::fstatat(folder_fd_, name_.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0 || ::fstat(folder_fd_, &folder) != 0) {
    Fail(error, errno);
    return std::nullopt;
  }
  if (!S_ISLNK(entry.st_mode)) {
    Fail(error, EINVAL);
    return std::nullopt;
  }
  if (!MayFollow(entry, folder)) {
    // The error is set by hand because Fail would overwrite this reason with the errno's own text.
    NoteFailure("a link that another user made; it is not followed");
    if (error) *error = dos_error::kAccessDenied;
    return std::nullopt;
  }
  // One byte more than the link's stated size, so a completely filled buffer shows that the link
  // may have grown since the stat and been cut. A link that states size 0 gets 256 bytes.
  std::vector<char> target(static_cast<size_t>(entry.st_size > 0 ? entry.st_size : 255) + 1);
  const ssize_t length = ::readlinkat(folder_fd_, name_.c_str(), target.data(), target.size());
  if (length < 0 || static_cast<size_t>(length) >= target.size()) {
    Fail(error, length < 0 ? errno : ELOOP);
    return std::nullopt;
  }
  return OfLinkTarget(folder_fd_, std::string_view(target.data(), static_cast<size_t>(length)), error);
}

std::optional<FilePlace> FilePlace::Followed(uint16_t* error) const {
  // The walk closes each folder as it moves on, so it starts from a duplicate and leaves this
  // place's own descriptor open.
  const int own_fd = ::fcntl(folder_fd_, F_DUPFD_CLOEXEC, 0);
  if (own_fd < 0) {
    Fail(error, errno);
    return std::nullopt;
  }
  FilePlace place(own_fd, name_);
  for (int links = 0;; ++links) {
    struct stat entry;
    if (::fstatat(place.folder_fd_, place.name_.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(entry.st_mode)) {
      if (error) *error = dos_error::kNone;
      return place;  // no link: a missing file is reported where it is opened
    }
    // Counts links already followed: 40 are allowed, and a 41st ends the walk, which also stops a
    // loop of links.
    if (links == kMaxLinks) {
      Fail(error, ELOOP);
      return std::nullopt;
    }
    std::optional<FilePlace> next = place.LinkTarget(error);
    if (!next) return std::nullopt;
    // Assigned only after the next folder is open, since a relative target is resolved from the
    // folder that this assignment closes.
    place = std::move(*next);
  }
}

DosFile FilePlace::OpenRegular(uint16_t* error) const {
  struct stat st;
  if (::fstatat(folder_fd_, name_.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    Fail(error, errno);
    return DosFile();
  }
  const auto refuse = [error] {
    NoteFailure("not a regular file");
    if (error) *error = dos_error::kAccessDenied;
    return DosFile();
  };
  // Refused before the open, because merely opening a device can have effects.
  if (!S_ISREG(st.st_mode)) return refuse();
  // Not blocking: a FIFO put in the file's place meanwhile is refused below.
  const int fd = ::openat(folder_fd_, name_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    Fail(error, errno);
    return DosFile();
  }
  DosFile file = DosFile::Adopt(fd);
  // Asks the opened descriptor itself, since the name may have come to stand for something else
  // after the first check.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return refuse();
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  if (error) *error = dos_error::kNone;
  return file;
}

// Opens without O_NONBLOCK, so a FIFO waits here until it has a writer.
DosFile FilePlace::OpenForReading(uint16_t* error) const {
  const int fd = ::openat(folder_fd_, name_.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    Fail(error, errno);
    return DosFile();
  }
  DosFile file = DosFile::Adopt(fd);
  struct stat st;
  // Opening a folder read-only succeeds, so it has to be recognised afterwards.
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    Fail(error, EISDIR);
    return DosFile();
  }
  if (error) *error = dos_error::kNone;
  return file;
}

}  // namespace platform

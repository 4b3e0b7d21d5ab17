/*
 * Opens a directory by descriptor and keeps its parent open as well, so that later steps work from
 * handles instead of the path. OpenTop splits the path, walks it with openat and adopts the
 * descriptors into the handles that LeaveIfInside, KernelPath and RemoveTop work on. A top reached
 * through "/", "." or ".." has an empty name, which RemoveTop looks up in the parent by inode.
 */
#include "platform/walk/walk_top.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>
#include <vector>

#include "platform/dos/dos_directories.h"
#include "platform/walk/queued_removals.h"

namespace platform {

namespace detail {

namespace {

// The DOS path as Linux path components: whether it starts at the root, and
// the names, ".." included (the kernel resolves it); "." is gone.
struct LinuxComponents {
  bool absolute = false;
  std::vector<std::string> names;
};

LinuxComponents ComponentsOf(std::string_view dos_path, NameRule rule) {
  const std::string linux_path = ResolvePath(dos_path, rule);
  LinuxComponents out;
  out.absolute = linux_path.starts_with('/');
  out.names = SplitLinuxPath(linux_path);
  // With "." gone, "dir/." ends in "dir", a name that OpenTop can open in a parent.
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
  // Three relative names of 1000 bytes: the first two make a piece of 2001; the third would pass
  // 2048, so that piece is opened as the new starting point and the third name begins the next.
  // The extra round at i == count opens what is left with `flags`.
  for (size_t i = 0; i <= count; ++i) {
    const bool last = i == count;
    if (!last && (piece.empty() || piece.size() + path.names[i].size() < kPiece)) {
      if (!piece.empty() && piece.back() != '/') piece += '/';
      piece += path.names[i];
      continue;
    }
    // Empty for a relative path with count 0, such as the parent of a single name.
    if (piece.empty()) piece = ".";
    int fd = openat(at, piece.c_str(), (last ? flags : O_PATH | O_DIRECTORY) | O_CLOEXEC);
    // Closing the previous step may change errno, which the caller reads.
    const int err = errno;
    if (at != AT_FDCWD) close(at);
    errno = err;
    if (fd < 0 || last) return fd;
    at = fd;
    piece = path.names[i];
  }
  return -1;
}

// The name of `dir` in the directory `parent_fd`, found by its inode; "" when it is not there.
std::string NameIn(int parent_fd, const DirHandle& dir) {
  // OpenTop opens the parent with O_PATH, which cannot list entries, so "." is opened again for
  // reading.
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
      // Inode numbers repeat across file systems, so a match counts only once the device agrees
      // too.
      if (fstatat(fd, d->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && st.st_dev == dir.device &&
          st.st_ino == dir.inode) {
        found = name;
      }
    }
  }
  close(fd);
  return found;
}

}  // namespace

Top OpenTop(std::string_view dos_path, NameRule names, bool follow_link, bool keep_access_time, int* err) {
  const LinuxComponents path = ComponentsOf(dos_path, names);
  const bool named = !path.names.empty() && path.names.back() != "..";
  int parent_fd = -1, fd = -1;
  std::string name;
  if (named) {
    parent_fd = OpenComponents(path, path.names.size() - 1, O_PATH | O_DIRECTORY);
    if (parent_fd >= 0) {
      name = path.names.back();
      const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (follow_link ? 0 : O_NOFOLLOW);
      if (keep_access_time) fd = openat(parent_fd, name.c_str(), flags | O_NOATIME);
      // Reached when O_NOATIME was not asked for, or was refused, as it is for a directory of
      // another owner. Errno can stay set after a refusal, so success shows in `dir`, not in *err.
      if (fd < 0) fd = openat(parent_fd, name.c_str(), flags);
    }
  } else {
    // "/", "." or "..": the name in the parent is found when it is needed.
    fd = OpenComponents(path, path.names.size(), O_RDONLY | O_DIRECTORY);
  }
  *err = errno;
  Top top;
  if (fd < 0) {
    struct stat st{};
    // The last name is examined without following it, so a dangling link counts as existing.
    // Without a name, only the error can tell.
    top.exists = named ? parent_fd >= 0 && fstatat(parent_fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0
                       : *err != ENOENT && *err != ENOTDIR;
  }
  if (fd >= 0 && IdentityOf(fd, &top.identity, err)) {
    top.exists = true;
    if (!named && !IsFileSystemRoot(top.identity)) parent_fd = openat(fd, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
    DirPtr parent;
    DirIdentity parent_identity;
    if (parent_fd >= 0 && IdentityOf(parent_fd, &parent_identity, err)) {
      parent = AdoptPermanent(parent_fd, nullptr, "", parent_identity, false);
      // The handle owns the descriptor now; -1 keeps the cleanup below from closing it.
      parent_fd = -1;
    }
    top.dir = AdoptPermanent(fd, std::move(parent), name, top.identity, true);
    fd = -1;
  }
  if (fd >= 0) close(fd);
  if (parent_fd >= 0) close(parent_fd);
  return top;
}

void LeaveIfInside(const DirHandle& top) {
  if (!top.parent) return;
  int here = open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
  int err = 0;
  for (DirIdentity at; here >= 0 && IdentityOf(here, &at, &err);) {
    if (SameDirectory(top, at)) {
      DirUse parent(*top.parent);
      if (parent.fd() >= 0) (void)!fchdir(parent.fd());
      break;
    }
    int up = openat(here, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
    DirIdentity above;
    // At the root ".." leads back to the same directory, which ends the climb.
    const bool climbed = up >= 0 && IdentityOf(up, &above, &err) && above != at;
    close(here);
    here = climbed ? up : -1;
    if (!climbed && up >= 0) close(up);
  }
  if (here >= 0) close(here);
}

std::string KernelPath(DirHandle& top) {
  DirUse use(top);
  if (use.fd() < 0) return "";
  char link[PATH_MAX];
  const std::string fd_path = "/proc/self/fd/" + std::to_string(use.fd());
  const ssize_t got = readlink(fd_path.c_str(), link, sizeof link);
  // A result that fills the buffer may be cut short, so it is refused.
  return got > 0 && got < static_cast<ssize_t>(sizeof link) && link[0] == '/' ? std::string(link, static_cast<size_t>(got))
                                                                              : "";
}

int RemoveTop(const DirHandle& top) {
  if (!top.parent) return EBUSY;
  DirUse parent(*top.parent);
  // If the parent is not open, the lookup is skipped and RemoveDirectoryIn is still called.
  const std::string name = parent.fd() < 0 || !top.name.empty() ? top.name : NameIn(parent.fd(), top);
  return name.empty() && parent.fd() >= 0 ? ENOENT : RemoveDirectoryIn(parent, name, top.removals.get(), 0);
}

}  // namespace detail

}  // namespace platform

/*
 * Reads the identity of an open descriptor through statx, and compares identities with that of
 * "/", which is looked up once and kept for the life of the process.
 */
#include "platform/walk/dir_identity.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cerrno>
#include <optional>

namespace platform::detail {

bool IdentityOf(int fd, DirIdentity* identity, int* err) {
  struct statx st{};
  if (statx(fd, "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_MODE | STATX_INO, &st) != 0) {
    *err = errno;
    return false;
  }
  identity->device = makedev(st.stx_dev_major, st.stx_dev_minor);
  identity->inode = st.stx_ino;
  identity->mode = st.stx_mode;
  identity->mount_root = IsMountRoot(st);
  return true;
}

bool IsFileSystemRoot(const DirIdentity& identity) {
  static const std::optional<DirIdentity> root = [] {
    std::optional<DirIdentity> found;
    struct stat st{};
    if (stat("/", &st) == 0) found = DirIdentity{st.st_dev, st.st_ino, st.st_mode, false};
    return found;
  }();
  // When the stat of "/" failed, no directory counts as the root; mode and mount_root take no part
  // in the comparison.
  return root && *root == identity;
}

}  // namespace platform::detail

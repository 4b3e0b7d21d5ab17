#pragma once
// Which directory an open descriptor is: its device and inode, its mode, and
// whether a file system is mounted on it. A directory that the walk opens
// again must have the identity it had when first opened.

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>

namespace platform::detail {

// STATX_ATTR_MOUNT_ROOT (Linux 5.8): a file system is mounted on the file.
constexpr uint64_t kMountRootAttribute = 0x2000;

// Whether statx tells that a file system is mounted on the file.
inline bool IsMountRoot(const struct statx& st) {
  return (st.stx_attributes_mask & st.stx_attributes & kMountRootAttribute) != 0;
}

struct DirIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  mode_t mode = 0;
  bool mount_root = false;

  // The same directory: device and inode, whatever its mode.
  friend bool operator==(const DirIdentity& a, const DirIdentity& b) {
    return a.device == b.device && a.inode == b.inode;
  }
};

// The identity of the open directory `fd`; false (with *err set) when it
// cannot be examined.
bool IdentityOf(int fd, DirIdentity* identity, int* err);

// Whether the identity is that of the file system root ("/").
bool IsFileSystemRoot(const DirIdentity& identity);

}  // namespace platform::detail

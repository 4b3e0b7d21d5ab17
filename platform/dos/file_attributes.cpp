#include "platform/dos/file_attributes.h"

#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>

namespace platform {

namespace {

constexpr const char* kAccessAcl = "system.posix_acl_access";
constexpr const char* kDefaultAcl = "system.posix_acl_default";

// The bytes of an attribute call that says how much room it needs when
// given none; false with errno set when it fails.
template <typename Call>
bool ReadGrowing(std::vector<char>& out, Call call) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    const ssize_t needed = call(nullptr, 0);
    if (needed < 0) return false;
    out.resize(static_cast<size_t>(needed));
    if (needed == 0) return true;
    const ssize_t got = call(out.data(), out.size());
    if (got >= 0) {
      out.resize(static_cast<size_t>(got));
      return true;
    }
    if (errno != ERANGE) return false;  // grew in between: once more
  }
  errno = ERANGE;
  return false;
}

// The path of an entry of an open folder through /proc, which reaches it
// whatever the folder was opened for (O_PATH included); "" without /proc.
std::string ProcPath(int folder_fd, const char* name) {
  if (::access("/proc/self/fd", X_OK) != 0) return "";
  std::string path = "/proc/self/fd/" + std::to_string(folder_fd);
  if (name) path.append("/").append(name);
  return path;
}

// The extended attributes of the old entry, read without following it:
// through /proc, else through the file opened for reading.
class OldEntry {
 public:
  OldEntry(int folder_fd, const char* name) : path_(ProcPath(folder_fd, name)) {
    if (path_.empty()) fd_ = ::openat(folder_fd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  }
  ~OldEntry() {
    if (fd_ >= 0) ::close(fd_);
  }
  OldEntry(const OldEntry&) = delete;
  OldEntry& operator=(const OldEntry&) = delete;

  bool Names(std::vector<char>& out) const {
    return ReadGrowing(out, [this](char* buffer, size_t size) {
      return fd_ >= 0 ? ::flistxattr(fd_, buffer, size) : ::llistxattr(path_.c_str(), buffer, size);
    });
  }
  bool Value(const char* attribute, std::vector<char>& out) const {
    return ReadGrowing(out, [this, attribute](char* buffer, size_t size) {
      return fd_ >= 0 ? ::fgetxattr(fd_, attribute, buffer, size) : ::lgetxattr(path_.c_str(), attribute, buffer, size);
    });
  }

 private:
  std::string path_;
  int fd_ = -1;
};

std::string Shown(std::string_view attribute) { return attribute == kAccessAcl ? "ACL" : std::string(attribute); }

bool HasValue(int fd, const char* attribute, const std::vector<char>& value) {
  std::vector<char> current;
  const bool read = ReadGrowing(current, [fd, attribute](char* buffer, size_t size) {
    return ::fgetxattr(fd, attribute, buffer, size);
  });
  return read && current == value;
}

// Every extended attribute of the old entry onto the new file.
void CopyAttributes(const OldEntry& old, int fd, std::vector<std::string>& not_kept) {
  std::vector<char> names;
  const bool listed = old.Names(names);
  if (!listed && errno != ENOTSUP) not_kept.push_back("extended attributes");
  bool old_has_acl = false;
  std::vector<char> value;
  for (size_t at = 0; listed && at < names.size();) {
    const char* attribute = names.data() + at;
    at += std::strlen(attribute) + 1;
    old_has_acl |= std::strcmp(attribute, kAccessAcl) == 0;
    if (!old.Value(attribute, value)) {
      if (errno != ENODATA) not_kept.push_back(Shown(attribute));  // ENODATA: gone meanwhile
      continue;
    }
    if (HasValue(fd, attribute, value)) continue;  // inherited, or set by the system as it was
    if (::fsetxattr(fd, attribute, value.data(), value.size(), 0) != 0) not_kept.push_back(Shown(attribute));
  }
  // An ACL that the new file took from the folder's default ACL: the old
  // file had none, so the new one has none either.
  if (!old_has_acl && ::fremovexattr(fd, kAccessAcl) != 0 && errno != ENODATA && errno != ENOTSUP) {
    not_kept.push_back("ACL");
  }
}

// The permission bits of a default ACL in its stored form: a version word,
// then entries of tag, permissions and id.
std::optional<mode_t> DefaultAclPermissions(const std::vector<char>& acl) {
  constexpr size_t kHeader = 4, kEntry = 8;
  constexpr uint16_t kUserObj = 0x01, kGroupObj = 0x04, kMask = 0x10, kOther = 0x20;
  if (acl.size() < kHeader || (acl.size() - kHeader) % kEntry != 0) return std::nullopt;
  std::optional<mode_t> user, group, mask, other;
  for (size_t at = kHeader; at < acl.size(); at += kEntry) {
    uint16_t tag = 0, perm = 0;
    std::memcpy(&tag, acl.data() + at, sizeof tag);
    std::memcpy(&perm, acl.data() + at + 2, sizeof perm);
    const mode_t bits = perm & 07;
    if (tag == kUserObj) user = bits;
    if (tag == kGroupObj) group = bits;
    if (tag == kMask) mask = bits;
    if (tag == kOther) other = bits;
  }
  if (!user || !group || !other) return std::nullopt;
  return (*user << 6) | ((mask ? *mask : *group) << 3) | *other;
}

mode_t CurrentUmask() {
  if (FILE* status = std::fopen("/proc/self/status", "re")) {
    char line[256];
    unsigned value = 0;
    bool found = false;
    while (!found && std::fgets(line, sizeof line, status)) found = std::sscanf(line, "Umask: %o", &value) == 1;
    std::fclose(status);
    if (found) return static_cast<mode_t>(value);
  }
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return mask;
}

}  // namespace

int GiveAttributesOf(int folder_fd, const char* name, const struct stat& old, int fd,
                     std::vector<std::string>& not_kept) {
  // The owner where the user may give it (root), else the group where the
  // user is in it, else neither: then the new file is the user's, as any
  // file the user creates.
  if (::fchown(fd, old.st_uid, old.st_gid) != 0 && ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
    // Neither could be given; what the file has is read back below.
  }
  struct stat now {};
  ::fstat(fd, &now);
  const bool owner_kept = now.st_uid == old.st_uid;
  const bool group_kept = now.st_gid == old.st_gid;
  if (!owner_kept) not_kept.push_back("owner");
  if (!group_kept) not_kept.push_back("group");

  CopyAttributes(OldEntry(folder_fd, name), fd, not_kept);

  // Last: a change of owner clears the set-ID bits, a new ACL the group's.
  mode_t mode = old.st_mode & 07777;
  if (!owner_kept) mode &= ~static_cast<mode_t>(S_ISUID);
  if (!group_kept) mode &= ~static_cast<mode_t>(S_ISGID | S_IRWXG);
  return ::fchmod(fd, mode) == 0 ? 0 : errno;
}

mode_t NewFileMode(int folder_fd, mode_t requested) {
  std::vector<char> acl;
  const std::string path = ProcPath(folder_fd, nullptr);
  const bool read = ReadGrowing(acl, [&](char* buffer, size_t size) {
    return path.empty() ? ::fgetxattr(folder_fd, kDefaultAcl, buffer, size)
                        : ::getxattr(path.c_str(), kDefaultAcl, buffer, size);
  });
  if (read) {
    if (std::optional<mode_t> allowed = DefaultAclPermissions(acl)) return requested & *allowed;
  }
  return requested & ~CurrentUmask() & 07777;
}

std::string NotKeptList(const std::vector<std::string>& not_kept, size_t width) {
  std::string list;
  for (size_t i = 0; i < not_kept.size(); ++i) {
    const std::string more = " and " + std::to_string(not_kept.size() - i) + " more";
    if (i > 0 && list.size() + 2 + not_kept[i].size() > width) return list + more;
    if (i > 0) list += ", ";
    list += not_kept[i];
  }
  return list;
}

}  // namespace platform

#pragma once
// What protects a file besides its bytes, read back for a comparison:
// mode, owner, group and every extended attribute (the POSIX ACL among
// them, as system.posix_acl_access stores it), and the ACL that the tests
// give their files.
//
//   SetAttribute(path, kAccessAcl, AclWithNamedUser(1));  // user:daemon:rw-, group::r--, mask::rw-
//   const Protection before = ProtectionOf(path);
//   ... rewrite the file ...
//   EXPECT_EQ(ProtectionOf(path), before);

#include <sys/stat.h>
#include <sys/xattr.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <ostream>
#include <string>

namespace support {

inline constexpr const char* kAccessAcl = "system.posix_acl_access";
inline constexpr const char* kDefaultAcl = "system.posix_acl_default";

struct Protection {
  mode_t mode = 0;
  uid_t owner = 0;
  gid_t group = 0;
  std::map<std::string, std::string> attributes;

  friend bool operator==(const Protection&, const Protection&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Protection& p) {
    out << "mode " << std::oct << p.mode << std::dec << " owner " << p.owner << " group " << p.group;
    for (const auto& [name, value] : p.attributes) out << " " << name << "(" << value.size() << " bytes)";
    return out;
  }
};

// The protection of the entry itself (a link is not followed).
inline Protection ProtectionOf(const std::string& path) {
  Protection p;
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return p;
  p.mode = st.st_mode & 07777;
  p.owner = st.st_uid;
  p.group = st.st_gid;
  char names[4096];
  const ssize_t length = llistxattr(path.c_str(), names, sizeof names);
  for (ssize_t at = 0; at < length; at += static_cast<ssize_t>(std::strlen(names + at)) + 1) {
    char value[4096];
    const ssize_t size = lgetxattr(path.c_str(), names + at, value, sizeof value);
    if (size >= 0) p.attributes[names + at] = std::string(value, static_cast<size_t>(size));
  }
  return p;
}

inline bool SetAttribute(const std::string& path, const char* name, const std::string& value) {
  return lsetxattr(path.c_str(), name, value.data(), value.size(), 0) == 0;
}

// A POSIX ACL in its stored form (a version word, then entries of tag,
// permissions and id, sorted by tag and id): the owner's rw-, a named
// user's `user_perms`, the owning group's r--, mask rw-, others' `other_perms`.
inline std::string AclWithNamedUser(uint32_t user, uint16_t user_perms = 6, uint16_t other_perms = 0) {
  std::string acl;
  const auto put = [&acl](const void* bytes, size_t size) { acl.append(static_cast<const char*>(bytes), size); };
  const uint32_t version = 2;
  put(&version, 4);
  const auto entry = [&put](uint16_t tag, uint16_t perms, uint32_t id) {
    put(&tag, 2);
    put(&perms, 2);
    put(&id, 4);
  };
  constexpr uint32_t kNoId = 0xFFFFFFFF;
  entry(0x01, 6, kNoId);           // user::rw-
  entry(0x02, user_perms, user);   // user:USER:
  entry(0x04, 4, kNoId);           // group::r--
  entry(0x10, 6, kNoId);           // mask::rw-
  entry(0x20, other_perms, kNoId); // other::
  return acl;
}

}  // namespace support

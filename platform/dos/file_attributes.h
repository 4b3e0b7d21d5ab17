#pragma once
// What protects a file besides its bytes (owner, group, mode, POSIX ACL and
// the other extended attributes), given to the new file that replaces it,
// and the mode that a new file gets where there was none.

#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <vector>

namespace platform {

// Gives the open file `fd` what protects the regular file `name` of the
// folder `folder_fd`, whose stat is `old`: its owner and group (as far as
// the user may give them), every extended attribute it has (its ACL,
// system.posix_acl_access, among them; an ACL that the new file inherited
// from the folder and the old one lacks is removed) and, last, its mode
// (set-user-ID only with the owner, set-group-ID and the group's bits only
// with the group). What could not be given is added to `not_kept`: "owner",
// "group", "ACL", or the attribute's name ("user.note"). Returns 0, or the
// errno of the mode change, the one step that must succeed.
int GiveAttributesOf(int folder_fd, const char* name, const struct stat& old, int fd,
                     std::vector<std::string>& not_kept);

// The permissions that open(2) gives a file created in the folder
// `folder_fd` with the permissions `requested`: those the folder's default
// ACL allows where it has one, else `requested` less the umask.
mode_t NewFileMode(int folder_fd, mode_t requested);

// The list for a notice, at most about `width` bytes: "owner, ACL, user.a",
// or "user.a, user.b and 3 more".
std::string NotKeptList(const std::vector<std::string>& not_kept, size_t width);

}  // namespace platform

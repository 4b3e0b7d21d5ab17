#pragma once
// The top of a walk: opened once from its DOS path, with its parent, and
// both kept open while the walk lasts. A relative path is opened from the
// working directory, in pieces well within the system's path limit, so that
// neither its length nor the working directory's is limited. ".." is the
// kernel's: the parent of where the path has led so far, a link followed,
// never a textual step back ("link/.." is the parent of the link's target).

#include <string>
#include <string_view>

#include "platform/dos/dos_path.h"
#include "platform/walk/dir_handles.h"
#include "platform/walk/dir_identity.h"

namespace platform {

namespace detail {

struct Top {
  DirPtr dir;  // null when it could not be opened
  DirIdentity identity;
  bool exists = false;  // something is there, a directory or not
};

// Opens the directory that `dos_path` names, its components found under
// `names`; a link as the last component is followed only if `follow_link`;
// without changing its access time, where the process may, when
// `keep_access_time`. *err tells why it could not be opened.
Top OpenTop(std::string_view dos_path, NameRule names, bool follow_link, bool keep_access_time, int* err);

// When the working directory is `top` or lies below it, changes to the
// parent of `top`.
void LeaveIfInside(const DirHandle& top);

// Removes `top` from its parent; 0, or the reason it stays (EBUSY for the
// root, or a top without its parent).
int RemoveTop(const DirHandle& top);

// The Linux path of the open directory `top` as the kernel knows it; "" when
// it cannot tell (beyond the path limit).
std::string KernelPath(DirHandle& top);

}  // namespace detail

}  // namespace platform

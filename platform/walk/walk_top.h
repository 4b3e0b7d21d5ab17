#pragma once
// The top of a walk: opened once from its DOS path, with its parent, and
// both kept open while the walk lasts. A relative path is opened from the
// working directory, in pieces well within the system's path limit, so that
// neither its length nor the working directory's is limited.

#include <string>
#include <string_view>

#include "platform/dos/dos_path.h"
#include "platform/walk/dir_handles.h"
#include "platform/walk/dir_identity.h"

namespace platform {

// The DOS path with "." and ".." taken away lexically, as DOS does, but
// still relative to the current directory when it was: "sub\..\x" gives
// "x", "..\x" stays, "." gives "", "C:\a\..\" gives "\". The drive goes.
std::string LexicalPath(std::string_view dos_path);

namespace detail {

struct Top {
  DirPtr dir;  // null when it could not be opened
  DirIdentity identity;
};

// Opens the directory that `dos_path` names, its components found under
// `names`; a link as the last component is followed only if `follow_link`.
// *err tells why it could not be opened.
Top OpenTop(std::string_view dos_path, NameRule names, bool follow_link, int* err);

// When the working directory is `top` or lies below it, changes to the
// parent of `top`.
void LeaveIfInside(const DirHandle& top);

// Removes `top` from its parent; 0, or the reason it stays (EBUSY for the
// root, or a top without its parent).
int RemoveTop(const DirHandle& top);

}  // namespace detail

}  // namespace platform

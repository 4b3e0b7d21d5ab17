#pragma once
// DOS directory services on Linux: full-path expansion. DOS paths are the bytes that the user gave;
// "\" and "/" both separate, a leading "X:" names the one drive. Full paths
// come back in DOS form, "C:\" followed by the components joined with "\",
// without a closing "\" except for the root itself ("C:\"); a name that
// holds a "\" is shown in double quotes (C:\TMP\"foo\bar"), so that it is
// not taken for two. "." and ".."
// resolve lexically, as DOS resolves them; then each component resolves by
// the rules of dos_path.h.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos_path.h"

namespace platform {

struct ResolvedPath {
  std::string dos;     // "C:\HOME\ANNA" form, code page 437 where the names convert
  std::string linux;   // "/home/anna", the bytes on disk
  bool found = false;  // every component exists under the rule
};

// The names of a Linux path, split at "/", empty ones left out: "/a//b/"
// gives "a" and "b".
std::vector<std::string> SplitLinuxPath(std::string_view path);

// A name on disk as DOS text: code page 437 where it converts, else its bytes.
std::string DosName(std::string_view on_disk);

// Expands a DOS path against the current directory, each component found
// under `rule`. Fails (DOS error 3) only when the current directory cannot
// be read; missing components are kept as typed.
std::optional<ResolvedPath> ExpandPath(std::string_view dos_path, uint16_t* error = nullptr,
                                       NameRule rule = NameRule::Find);

}  // namespace platform

#pragma once
// DOS paths on Linux: "\" and "/" both separate, a leading "X:" is accepted
// (one drive: the current directory's), and each component is the bytes
// that the user gave. Exact first: a name on disk that holds a "\" or
// starts with a drive letter is named as typed ("foo\bar" is the entry
// "foo\bar" when there is one, else "bar" in "foo"). A component names the
// entry of exactly those bytes; failing that, the one entry that equals it
// ignoring case; with several such entries and no exact one it names
// nothing. A file is created, replaced or removed only under its exact
// name.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class NameRule {
  Find,     // every component found: exact, else the only match ignoring case
  NewName,  // the folders found; the last component exactly as given
  Exact,    // every component exactly as given
};

struct DosPathParts {
  bool absolute = false;             // starts at the root (after a drive letter)
  std::vector<std::string> components;  // non-empty, "." and ".." kept
};

// The components of a DOS path. In each folder the longest run of names
// joined by "\" that is an entry there, exactly as typed, is one component;
// a drive letter is one only when the working folder has an entry that
// starts with it as typed ("C:x"). A path with neither is split without
// looking at the disk.
DosPathParts SplitDosPath(std::string_view dos_path);

struct PathResolution {
  std::string linux;   // the Linux path; components not found are kept as given
  bool found = false;  // every component exists under the rule
};

PathResolution ResolvePathDetailed(std::string_view dos_path, NameRule rule = NameRule::Find);

// The Linux path that a DOS path names under `rule`. A component that does
// not exist is kept as given, so the result also names files about to be
// created.
std::string ResolvePath(std::string_view dos_path, NameRule rule = NameRule::Find);

// The entry of the directory `dir_fd` that `component` names: itself when
// it exists, else (unless `exact_only`) the only entry equal ignoring case.
std::optional<std::string> FindEntryAt(int dir_fd, std::string_view component, bool exact_only);

// Calls `visit` with the name of each entry of the directory `dir_fd` ("."
// and ".." too) until it returns false; none when the directory cannot be
// listed.
void ForEachEntryAt(int dir_fd, const std::function<bool(const char* name)>& visit);

}  // namespace platform

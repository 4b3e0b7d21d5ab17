// DOS paths to Linux paths: separators, drive letter, and the rule that
// finds each component.
//
// A component is the bytes the user gave. It names the entry of exactly
// those bytes; failing that, the one entry that equals it ignoring case.
// Two entries that differ only in case, neither of them exact, name
// nothing: "Ab" finds "AB" alone, and neither of "ab" and "AB". Case is
// folded in code page 437 (the national letters too) when both names are
// UTF-8 text that code page 437 can hold, and in ASCII letters otherwise:
// "Ä.TXT" finds "ä.txt"; "\x8E.TXT" (not UTF-8) finds only itself.

#include "platform/dos/dos_path.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/dos/cp437.h"

namespace platform {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

std::string FoldAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// The name as it compares ignoring case. Text that code page 437 holds
// folds there and comes back as UTF-8, so that it never meets the bytes of
// a name that is no UTF-8 ("ä" folds to "Ä", never to byte 8Eh).
std::string Folded(std::string_view name) {
  if (auto cp437 = Utf8ToCp437(name)) {
    for (char& c : *cp437) c = static_cast<char>(Cp437UpperCase(static_cast<uint8_t>(c)));
    return Cp437ToUtf8(*cp437);
  }
  return FoldAscii(name);
}

bool EntryExistsAt(int dir_fd, const std::string& name) {
  struct stat st;
  return ::fstatat(dir_fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

// The one entry of the directory that equals `component` ignoring case.
std::optional<std::string> OnlyCaseMatchAt(int dir_fd, std::string_view component) {
  const std::string wanted = Folded(component);
  std::optional<std::string> match;
  bool several = false;
  ForEachEntryAt(dir_fd, [&](const char* entry) {
    const std::string_view name = entry;
    if (name == "." || name == ".." || Folded(name) != wanted) return true;
    several = match.has_value();
    if (several) return false;
    match = std::string(name);
    return true;
  });
  if (several) return std::nullopt;
  return match;
}

}  // namespace

void ForEachEntryAt(int dir_fd, const std::function<bool(const char* name)>& visit) {
  const int listing_fd = ::openat(dir_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing_fd < 0) return;
  DIR* dir = ::fdopendir(listing_fd);
  if (!dir) {
    ::close(listing_fd);
    return;
  }
  while (const dirent* entry = ::readdir(dir)) {
    if (!visit(entry->d_name)) break;
  }
  ::closedir(dir);
}

std::optional<std::string> FindEntryAt(int dir_fd, std::string_view component, bool exact_only) {
  const std::string as_given(component);
  if (EntryExistsAt(dir_fd, as_given)) return as_given;
  if (exact_only) return std::nullopt;
  return OnlyCaseMatchAt(dir_fd, component);
}

DosPathParts SplitDosPath(std::string_view dos_path) {
  DosPathParts parts;
  if (dos_path.size() >= 2 && dos_path[1] == ':' &&
      ((dos_path[0] >= 'A' && dos_path[0] <= 'Z') || (dos_path[0] >= 'a' && dos_path[0] <= 'z'))) {
    dos_path.remove_prefix(2);
  }
  parts.absolute = !dos_path.empty() && IsSeparator(dos_path.front());
  while (!dos_path.empty()) {
    size_t end = 0;
    while (end < dos_path.size() && !IsSeparator(dos_path[end])) ++end;
    if (end > 0) parts.components.emplace_back(dos_path.substr(0, end));
    dos_path.remove_prefix(end < dos_path.size() ? end + 1 : end);
  }
  return parts;
}

PathResolution ResolvePathDetailed(std::string_view dos_path, NameRule rule) {
  const DosPathParts parts = SplitDosPath(dos_path);
  PathResolution out;
  out.found = true;
  std::string resolved = parts.absolute ? "/" : "";
  int dir_fd = ::open(parts.absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
  for (size_t i = 0; i < parts.components.size(); ++i) {
    const std::string& component = parts.components[i];
    const bool last = i + 1 == parts.components.size();
    const bool exact_only = rule == NameRule::Exact || (rule == NameRule::NewName && last);
    std::string name = component;
    if (component != "." && component != "..") {
      std::optional<std::string> found;
      if (out.found && dir_fd >= 0) found = FindEntryAt(dir_fd, component, exact_only);
      if (found) {
        name = *found;
      } else {
        out.found = false;  // the rest cannot exist: kept as given
      }
    }
    if (out.found && !last && dir_fd >= 0) {
      const int next = ::openat(dir_fd, name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
      ::close(dir_fd);
      dir_fd = next;
      if (next < 0) out.found = false;
    }
    if (!resolved.empty() && resolved.back() != '/') resolved += '/';
    resolved += name;
  }
  if (dir_fd >= 0) ::close(dir_fd);
  out.linux = resolved.empty() ? std::string(1, '.') : resolved;
  return out;
}

std::string ResolvePath(std::string_view dos_path, NameRule rule) { return ResolvePathDetailed(dos_path, rule).linux; }

}  // namespace platform

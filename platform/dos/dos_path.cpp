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
#include <vector>

#include "platform/dos/cp437.h"
#include "platform/dos/io_failure.h"

namespace platform {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Longest name of one entry.
constexpr size_t kNameMax = 255;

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
// Several leave the reason that the name is not found.
std::optional<std::string> OnlyCaseMatchAt(int dir_fd, std::string_view component) {
  const std::string wanted = Folded(component);
  std::vector<std::string> matches;
  ForEachEntryAt(dir_fd, [&](const char* entry) {
    const std::string_view name = entry;
    if (name != "." && name != ".." && Folded(name) == wanted) matches.emplace_back(name);
    return true;
  });
  if (matches.size() > 1) {
    NoteCaseAmbiguity(std::move(matches));
    return std::nullopt;
  }
  if (matches.empty()) return std::nullopt;
  return std::move(matches.front());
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
  ForgetCaseAmbiguity();
  const std::string as_given(component);
  if (EntryExistsAt(dir_fd, as_given)) return as_given;
  if (exact_only) return std::nullopt;
  return OnlyCaseMatchAt(dir_fd, component);
}

namespace {

// A name between separators, as offsets into the typed path, and whether a
// "\\" follows it (which may belong to a name on disk).
struct Piece {
  size_t begin, end;
  bool backslash_after;
};

std::vector<Piece> PiecesOf(std::string_view path, size_t from) {
  std::vector<Piece> pieces;
  size_t begin = from;
  for (size_t i = from; i <= path.size(); ++i) {
    if (i < path.size() && !IsSeparator(path[i])) continue;
    pieces.push_back({begin, i, i < path.size() && path[i] == '\\'});
    begin = i + 1;
  }
  return pieces;
}

// The pieces as components: at each folder the longest run of pieces joined
// by "\\" that names an entry there exactly is one component; else each
// piece is one (empty ones left out). `dir_fd` is the folder of the first
// piece, or -1 when nothing is looked up; it is closed.
std::vector<std::string> GroupExactFirst(std::string_view path, const std::vector<Piece>& pieces, int dir_fd) {
  std::vector<std::string> components;
  for (size_t first = 0; first < pieces.size();) {
    if (pieces[first].begin == pieces[first].end) {
      ++first;
      continue;
    }
    size_t last = first;
    if (dir_fd >= 0) {
      size_t longest = first;
      while (pieces[longest].backslash_after && longest + 1 < pieces.size() &&
             pieces[longest + 1].end - pieces[first].begin <= kNameMax) {
        ++longest;
      }
      for (size_t j = longest; j > first; --j) {
        if (EntryExistsAt(dir_fd, std::string(path.substr(pieces[first].begin, pieces[j].end - pieces[first].begin)))) {
          last = j;
          break;
        }
      }
    }
    std::string component(path.substr(pieces[first].begin, pieces[last].end - pieces[first].begin));
    const bool grouped = last != first;
    first = last + 1;
    if (dir_fd >= 0 && first < pieces.size()) {
      const bool as_is = grouped || component == "." || component == "..";
      const std::string entry = as_is ? component : FindEntryAt(dir_fd, component, false).value_or(component);
      const int next = ::openat(dir_fd, entry.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
      ::close(dir_fd);
      dir_fd = next;
    }
    components.push_back(std::move(component));
  }
  if (dir_fd >= 0) ::close(dir_fd);
  return components;
}

bool StartsWithDrive(std::string_view path) {
  return path.size() >= 2 && path[1] == ':' &&
         ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

}  // namespace

DosPathParts SplitDosPath(std::string_view dos_path) {
  DosPathParts parts;
  const bool drive = StartsWithDrive(dos_path);
  // Only a "\\" or a drive letter can mean something else on disk than in
  // DOS; a path of "/" alone is split without a look.
  const bool look = drive || dos_path.find('\\') != std::string_view::npos;
  if (drive) {
    // "C:x" or "C:\\x" as a name of the working folder, when it is one.
    const std::vector<Piece> pieces = PiecesOf(dos_path, 0);
    const int cwd = ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    bool on_disk = false;
    for (size_t j = 0; cwd >= 0 && !on_disk && j < pieces.size(); ++j) {
      if (pieces[j].end > kNameMax) break;
      on_disk = EntryExistsAt(cwd, std::string(dos_path.substr(0, pieces[j].end)));
      if (!pieces[j].backslash_after) break;
    }
    if (cwd >= 0) ::close(cwd);
    if (on_disk) {
      parts.components = GroupExactFirst(dos_path, pieces, ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC));
      return parts;
    }
    dos_path.remove_prefix(2);
  }
  parts.absolute = !dos_path.empty() && IsSeparator(dos_path.front());
  const size_t from = parts.absolute ? 1 : 0;
  const int dir_fd = look ? ::open(parts.absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC) : -1;
  if (from == dos_path.size()) {
    if (dir_fd >= 0) ::close(dir_fd);
    return parts;
  }
  parts.components = GroupExactFirst(dos_path, PiecesOf(dos_path, from), dir_fd);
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

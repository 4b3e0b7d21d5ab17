// DOS paths to Linux paths: separators, drive letter, and case-insensitive
// resolution of each component with an exact match winning.
//
// A component is code page 437 text, except a name that held characters
// without a code page 437 form: that one came through as its raw bytes
// (valid UTF-8 that does not convert). A directory entry matches a
// component when both fold to the same upper case, compared in code page
// 437 when the entry's name converts, and byte for byte with ASCII folding
// otherwise. Example: "MY.CFG" finds "my.cfg"; "\x8E.TXT" (A diaeresis)
// finds "ä.txt".

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/cp437.h"
#include "platform/dos/dos_files.h"

namespace platform {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

bool IsValidUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    size_t extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 4;
    if (extra > 3 || text.size() - i <= extra) return false;
    for (size_t k = 1; k <= extra; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += extra + 1;
  }
  return true;
}

// A component that passed through as raw bytes: valid UTF-8 holding a
// character that code page 437 lacks.
bool IsRawComponent(std::string_view component) {
  return IsValidUtf8(component) && !Utf8ToCp437(component).has_value();
}

std::string FoldCp437(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(Cp437UpperCase(static_cast<uint8_t>(c)));
  return out;
}

std::string FoldAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

bool EntryMatches(std::string_view entry, std::string_view component) {
  if (auto as_cp437 = Utf8ToCp437(entry); as_cp437 && FoldCp437(*as_cp437) == FoldCp437(component)) {
    return true;
  }
  return FoldAscii(entry) == FoldAscii(component);
}

// The entry of `dir` that `component` names, or nullopt.
std::optional<std::string> FindEntry(const std::string& dir, std::string_view component,
                                     const std::string& as_utf8) {
  const std::string prefix = dir.empty() ? std::string() : (dir.back() == '/' ? dir : dir + "/");
  if (Exists(prefix + as_utf8)) return as_utf8;
  if (std::string raw(component); raw != as_utf8 && Exists(prefix + raw)) return raw;

  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return std::nullopt;
  std::vector<std::string> matches;
  while (const dirent* e = ::readdir(d)) {
    std::string_view name = e->d_name;
    if (name == "." || name == "..") continue;
    if (EntryMatches(name, component)) matches.emplace_back(name);
  }
  ::closedir(d);
  if (matches.empty()) return std::nullopt;
  // Several entries that differ only in case: take the same one every time.
  return *std::min_element(matches.begin(), matches.end());
}

}  // namespace

std::string ResolvePath(std::string_view dos_path) {
  std::string_view rest = dos_path;
  if (rest.size() >= 2 && rest[1] == ':' &&
      ((rest[0] >= 'A' && rest[0] <= 'Z') || (rest[0] >= 'a' && rest[0] <= 'z'))) {
    rest.remove_prefix(2);
  }
  std::string resolved = (!rest.empty() && IsSeparator(rest.front())) ? "/" : "";
  bool searching = true;  // false once a component is missing: the rest cannot exist
  while (!rest.empty()) {
    size_t end = 0;
    while (end < rest.size() && !IsSeparator(rest[end])) ++end;
    std::string_view component = rest.substr(0, end);
    rest.remove_prefix(end < rest.size() ? end + 1 : end);
    if (component.empty()) continue;

    std::string name;
    if (component == "." || component == "..") {
      name = component;
    } else {
      std::string as_utf8 = IsRawComponent(component) ? std::string(component) : Cp437ToUtf8(component);
      std::optional<std::string> found;
      if (searching) found = FindEntry(resolved, component, as_utf8);
      if (found) {
        name = *found;
      } else {
        name = as_utf8;
        searching = false;
      }
    }
    if (!resolved.empty() && resolved.back() != '/') resolved += '/';
    resolved += name;
  }
  if (resolved.empty()) return std::string(1, '.');
  return resolved;
}

}  // namespace platform

#include "platform/dos/dos_directories.h"

#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/dos/cp437.h"
#include "platform/dos/dos_files.h"

namespace platform {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// A name on disk as DOS text: code page 437 where it converts, else its bytes.
std::string DosName(std::string_view on_disk) {
  auto cp437 = Utf8ToCp437(on_disk);
  return cp437 ? *cp437 : std::string(on_disk);
}

std::vector<std::string> SplitLinuxPath(std::string_view path) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : path) {
    if (c == '/') {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part.push_back(c);
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

std::string_view WithoutDrive(std::string_view dos_path) {
  if (dos_path.size() >= 2 && dos_path[1] == ':' &&
      ((dos_path[0] >= 'A' && dos_path[0] <= 'Z') || (dos_path[0] >= 'a' && dos_path[0] <= 'z'))) {
    dos_path.remove_prefix(2);
  }
  return dos_path;
}

// Adds the components of a relative DOS path to `parts`, "." and ".."
// taken away lexically; a ".." with nothing left to take away is kept when
// `keep_leading_parents`, else dropped (the root's parent is the root).
void TakeComponents(std::string_view dos_path, std::vector<std::string>& parts, bool keep_leading_parents) {
  std::string typed;
  auto take = [&] {
    if (typed == "..") {
      if (!parts.empty() && parts.back() != "..") {
        parts.pop_back();
      } else if (keep_leading_parents) {
        parts.push_back(typed);
      }
    } else if (!typed.empty() && typed != ".") {
      parts.push_back(typed);
    }
    typed.clear();
  };
  for (char c : dos_path) {
    if (IsSeparator(c)) {
      take();
    } else {
      typed.push_back(c);
    }
  }
  take();
}

}  // namespace

std::string LexicalPath(std::string_view dos_path) {
  dos_path = WithoutDrive(dos_path);
  const bool absolute = !dos_path.empty() && IsSeparator(dos_path.front());
  std::vector<std::string> parts;
  TakeComponents(dos_path, parts, !absolute);
  std::string out = absolute ? "\\" : "";
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out += '\\';
    out += parts[i];
  }
  return out;
}

std::optional<ResolvedPath> ExpandPath(std::string_view dos_path, uint16_t* error) {
  if (error) *error = dos_error::kNone;
  dos_path = WithoutDrive(dos_path);
  // Components as DOS text, "." and ".." taken away lexically.
  std::vector<std::string> parts;
  if (dos_path.empty() || !IsSeparator(dos_path.front())) {
    std::vector<char> buffer(4096);
    while (!getcwd(buffer.data(), buffer.size())) {
      if (errno != ERANGE) {
        if (error) *error = dos_error::kPathNotFound;
        return std::nullopt;
      }
      buffer.resize(buffer.size() * 2);
    }
    for (const std::string& name : SplitLinuxPath(buffer.data())) parts.push_back(DosName(name));
  }
  TakeComponents(dos_path, parts, false);

  std::string absolute(1, '\\');
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) absolute += '\\';
    absolute += parts[i];
  }
  ResolvedPath out;
  out.linux = ResolvePath(absolute);
  out.dos = "C:\\";
  const std::vector<std::string> found = SplitLinuxPath(out.linux);
  for (size_t i = 0; i < found.size(); ++i) {
    if (i) out.dos += '\\';
    out.dos += DosName(found[i]);
  }
  return out;
}

std::optional<std::string> CurrentDirectory(uint16_t* error) {
  auto here = ExpandPath(".", error);
  if (!here) return std::nullopt;
  return here->dos;
}

uint16_t ChangeDirectory(std::string_view dos_path) {
  uint16_t error = dos_error::kNone;
  auto path = ExpandPath(dos_path, &error);
  if (!path) return error;
  return chdir(path->linux.c_str()) == 0 ? dos_error::kNone : DosErrorFromErrno(errno);
}

uint16_t RemoveDirectory(std::string_view dos_path) {
  uint16_t error = dos_error::kNone;
  auto path = ExpandPath(dos_path, &error);
  if (!path) return error;
  return rmdir(path->linux.c_str()) == 0 ? dos_error::kNone : DosErrorFromErrno(errno);
}

}  // namespace platform

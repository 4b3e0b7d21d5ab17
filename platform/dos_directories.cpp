#include "platform/dos_directories.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/dos_errno.h"

namespace platform {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsValidUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    auto c = static_cast<unsigned char>(text[i]);
    size_t extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 4;
    if (extra > 3 || text.size() - i <= extra) return false;
    for (size_t k = 1; k <= extra; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += extra + 1;
  }
  return true;
}

// A typed component is code page 437 text, except a word that held
// characters code page 437 lacks: that one came as its raw UTF-8 bytes.
std::string ToUtf8Name(std::string_view typed) {
  bool raw = IsValidUtf8(typed) && !Utf8ToCp437(typed).has_value();
  return raw ? std::string(typed) : Cp437ToUtf8(typed);
}

std::string ToCp437Name(std::string_view on_disk) {
  auto cp437 = Utf8ToCp437(on_disk);
  return cp437 ? *cp437 : std::string(on_disk);
}

// A name on disk (UTF-8) folded for a comparison without regard to case:
// in code page 437 with its national letters where the name converts,
// else its ASCII letters only.
std::string FoldCase(std::string_view on_disk) {
  std::string out = ToCp437Name(on_disk);
  bool cp437 = Utf8ToCp437(on_disk).has_value();
  for (char& c : out) {
    auto b = static_cast<uint8_t>(c);
    if (cp437 || b < 0x80) c = static_cast<char>(Cp437UpperCase(b));
  }
  return out;
}

// The name on disk for a typed component inside `dir`: the exact name when it
// exists, else the one name that matches without regard to case, else the
// typed name (which then names nothing yet).
std::string ResolveComponent(const std::string& dir, const std::string& typed) {
  std::string candidate = dir;
  if (candidate != "/") candidate += '/';
  candidate += typed;
  struct stat st;
  if (lstat(candidate.c_str(), &st) == 0) return typed;
  DIR* d = opendir(dir.c_str());
  if (!d) return typed;
  const std::string wanted = FoldCase(typed);
  std::string found;
  int matches = 0;
  while (dirent* e = readdir(d)) {
    if (FoldCase(e->d_name) == wanted) {
      found = e->d_name;
      ++matches;
    }
  }
  closedir(d);
  return matches == 1 ? found : typed;
}

std::vector<std::string> SplitLinuxPath(const std::string& path) {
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

}  // namespace

std::optional<ResolvedPath> ExpandPath(std::string_view dos_path, uint16_t* error) {
  if (error) *error = dos_error::kNone;
  if (dos_path.size() >= 2 && dos_path[1] == ':' &&
      ((dos_path[0] >= 'A' && dos_path[0] <= 'Z') || (dos_path[0] >= 'a' && dos_path[0] <= 'z'))) {
    dos_path.remove_prefix(2);
  }
  std::vector<std::string> parts;  // names on disk
  if (dos_path.empty() || !IsSeparator(dos_path.front())) {
    std::vector<char> buffer(4096);
    while (!getcwd(buffer.data(), buffer.size())) {
      if (errno != ERANGE) {
        if (error) *error = dos_error::kPathNotFound;
        return std::nullopt;
      }
      buffer.resize(buffer.size() * 2);
    }
    parts = SplitLinuxPath(buffer.data());
  }
  std::string typed;
  auto take = [&] {
    if (typed.empty() || typed == ".") {
    } else if (typed == "..") {
      if (!parts.empty()) parts.pop_back();
    } else {
      std::string dir = "/";
      for (size_t i = 0; i < parts.size(); ++i) {
        if (i) dir += '/';
        dir += parts[i];
      }
      parts.push_back(ResolveComponent(dir, ToUtf8Name(typed)));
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

  ResolvedPath out{"C:\\", ""};
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out.dos += '\\';
    out.dos += ToCp437Name(parts[i]);
    out.linux += '/';
    out.linux += parts[i];
  }
  if (out.linux.empty()) out.linux.push_back('/');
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
  return chdir(path->linux.c_str()) == 0 ? dos_error::kNone : DosErrorOf(errno, dos_error::kPathNotFound);
}

uint16_t RemoveDirectory(std::string_view dos_path) {
  uint16_t error = dos_error::kNone;
  auto path = ExpandPath(dos_path, &error);
  if (!path) return error;
  return rmdir(path->linux.c_str()) == 0 ? dos_error::kNone : DosErrorOf(errno, dos_error::kAccessDenied);
}

}  // namespace platform

/*
 * Turns a DOS path into an absolute Linux path and its DOS spelling. ExpandPath puts the typed
 * components after the current directory's unless the path is absolute, settles "." and ".." on
 * the text alone, and passes the result to ResolvePathDetailed. The DOS form is built from the
 * path that comes back, not from what was typed.
 */
#include "platform/dos/dos_directories.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "platform/dos/cp437.h"
#include "platform/dos/dos_errors.h"

namespace platform {

std::vector<std::string> SplitLinuxPath(std::string_view path) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : path) {
    if (c == '/') {
      // Empty parts are dropped: "/a//b/" gives "a" and "b", "/" gives none.
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part.push_back(c);
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

std::string DosName(std::string_view on_disk) {
  const bool ascii =
      std::all_of(on_disk.begin(), on_disk.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (ascii) return std::string(on_disk);  // the same in code page 437, found without a conversion
  auto cp437 = Utf8ToCp437(on_disk);
  // A name that does not convert keeps its bytes from disk.
  return cp437 ? *cp437 : std::string(on_disk);
}

std::optional<ResolvedPath> ExpandPath(std::string_view dos_path, uint16_t* error, NameRule rule) {
  if (error) *error = dos_error::kNone;
  const DosPathParts typed = SplitDosPath(dos_path);
  // Components as bytes, "." and ".." taken away lexically. The current
  // directory's components are taken as they are: they exist exactly.
  std::vector<std::string> parts;
  if (!typed.absolute) {
    std::vector<char> buffer(4096);
    // ERANGE means the buffer is too small, so it doubles; any other failure ends the call.
    while (!getcwd(buffer.data(), buffer.size())) {
      if (errno != ERANGE) {
        if (error) *error = dos_error::kPathNotFound;
        return std::nullopt;
      }
      buffer.resize(buffer.size() * 2);
    }
    parts = SplitLinuxPath(buffer.data());
  }
  for (const std::string& component : typed.components) {
    if (component == "..") {
      // From /home/u, "..\x" becomes /home/x; at the root ".." changes nothing.
      if (!parts.empty()) parts.pop_back();
    } else if (component != ".") {
      parts.push_back(component);
    }
  }

  std::string absolute(1, '/');
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) absolute += '/';
    absolute += parts[i];
  }
  const PathResolution resolved = ResolvePathDetailed(absolute, rule);
  ResolvedPath out;
  out.linux = resolved.linux;
  out.found = resolved.found;
  out.dos = "C:\\";
  const std::vector<std::string> found = SplitLinuxPath(out.linux);
  // "/a/b" becomes "C:\a\b"; with no components "C:\" stands alone.
  for (size_t i = 0; i < found.size(); ++i) {
    if (i) out.dos += '\\';
    // A "\\" in a name would read as two names: the name is quoted.
    const bool quoted = found[i].find('\\') != std::string::npos;
    if (quoted) out.dos += '"';
    out.dos += DosName(found[i]);
    if (quoted) out.dos += '"';
  }
  return out;
}

}  // namespace platform

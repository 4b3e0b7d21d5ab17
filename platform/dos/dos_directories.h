#pragma once
// DOS directory services on Linux: full-path expansion, current and change
// directory, remove directory. DOS paths are code page 437 text; "\" and "/"
// both separate, a leading "X:" names the one drive. Full paths come back in
// DOS form, "C:\" followed by the components joined with "\", without a
// closing "\" except for the root itself ("C:\"). "." and ".." resolve
// lexically, as DOS resolves them; then each component resolves as
// ResolvePath (dos_files.h) resolves it: case-insensitively, an exact match
// winning.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct ResolvedPath {
  std::string dos;    // "C:\HOME\ANNA" form, code page 437
  std::string linux;  // "/home/anna", UTF-8 or the raw bytes on disk
};

// The DOS path with "." and ".." taken away lexically, as DOS does, but
// still relative to the current directory when it was: "sub\..\x" gives
// "x", "..\x" stays, "." gives "", "C:\a\..\" gives "\". The drive goes.
std::string LexicalPath(std::string_view dos_path);

// Expands a DOS path against the current directory. Fails (DOS error 3) only
// when the current directory cannot be read; missing components are kept as
// typed.
std::optional<ResolvedPath> ExpandPath(std::string_view dos_path, uint16_t* error = nullptr);

// The DOS full path of the current directory.
std::optional<std::string> CurrentDirectory(uint16_t* error = nullptr);

uint16_t ChangeDirectory(std::string_view dos_path);
uint16_t RemoveDirectory(std::string_view dos_path);

}  // namespace platform

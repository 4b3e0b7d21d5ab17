#pragma once
// File names of V-CODE: DOS-style paths in code page 437 text, where "/",
// "\" and ":" all end a directory part.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace uucode {

// What follows the last separator; the whole path when it has none.
std::string_view NamePart(std::string_view path);
// Everything up to and including the last separator; empty when none.
std::string_view DirectoryPart(std::string_view path);

// The encoder's output, beside the input: the directory part, then the
// name part up to its first "." (all of it when it has none) + ".UUE".
// "my.project/data.bin" gives "my.project/data.UUE".
std::string EncodedFileName(std::string_view input_name);

// The file name that a begin line names, reduced to its name part, so that
// "../x", "/etc/x", "C:\X" and "DIR\X" all stay in the output directory.
// nullopt for a name that names no file there: "", "." or "..".
std::optional<std::string_view> SafeHeaderFileName(std::string_view header_name);

// The name under which a decoded file is written: the name part of the
// begin line's name with "_" in place of what a text must not slip into a
// folder listing: a "." in front (no DOS name has one, and a hidden file
// such as ".bashrc" would act on its own), control bytes (00h-1Fh, 7Fh),
// and the UTF-8 characters that are C1 controls or show nothing or turn the
// text around (one "_" each). Other bytes stay as they are, so a UTF-8 or
// code page 437 name comes through. "ok\x1b[2J.txt" gives "ok_[2J.txt".
// nullopt as for SafeHeaderFileName.
std::optional<std::string> OutputFileName(std::string_view header_name);

// A name for a begin line: its control bytes (00h-1Fh, 7Fh) as "_", so
// that no line end or escape sequence reaches the text.
std::string BeginLineName(std::string_view name);

// The value of a begin line's mode field when it is three or four octal
// digits ("644", "0755"); nullopt otherwise ("work", "6444", "64"): such a
// line is prose, no header.
std::optional<uint16_t> ModeFieldValue(std::string_view field);

// The permission bits of a mode (read, write, execute for owner, group and
// others): set-ID and sticky bits are never given to a decoded file.
constexpr uint16_t PermissionBits(uint16_t mode) { return mode & 0777; }

}  // namespace uucode

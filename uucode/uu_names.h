#pragma once
// File names of V-CODE: DOS-style paths in code page 437 text, where "/",
// "\" and ":" all end a directory part.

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

}  // namespace uucode

/*
 * Finds the last separator of a DOS-style path and derives both the encoder's output name and the
 * reduced header name from that split.
 */
#include "uucode/uu_names.h"

namespace uucode {

namespace {
constexpr std::string_view kSeparators = "/\\:";
}

std::string_view NamePart(std::string_view path) {
  const size_t last = path.find_last_of(kSeparators);
  return last == std::string_view::npos ? path : path.substr(last + 1);
}

std::string_view DirectoryPart(std::string_view path) {
  const size_t last = path.find_last_of(kSeparators);
  return last == std::string_view::npos ? std::string_view{} : path.substr(0, last + 1);
}

std::string EncodedFileName(std::string_view input_name) {
  const std::string_view name = NamePart(input_name);
  std::string encoded(DirectoryPart(input_name));
  // Searching only the name part keeps dots in directories out of it; ".profile" has its first dot
  // at 0 and gives just ".UUE".
  encoded += name.substr(0, name.find('.'));
  encoded += ".UUE";
  return encoded;
}

// The result views header_name's own characters, which must outlive it.
std::optional<std::string_view> SafeHeaderFileName(std::string_view header_name) {
  const std::string_view name = NamePart(header_name);
  if (name.empty() || name == "." || name == "..") return std::nullopt;
  return name;
}

}  // namespace uucode

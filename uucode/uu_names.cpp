/*
 * Cuts paths at their last separator and builds the tool's file names from the pieces. The encoder
 * keeps the directory part and replaces everything from the name's first dot; the decoder drops
 * the directory, rejects names that name no file, then masks what is left. Functions that return a
 * view point into the caller's text, which must outlive the result.
 */
#include "uucode/uu_names.h"

#include "platform/dos/cp437.h"
#include "platform/terminal/visible_text.h"

namespace uucode {

namespace {

constexpr std::string_view kSeparators = "/\\:";
constexpr char kStandIn = '_';

bool IsControlByte(unsigned char c) { return c < 0x20 || c == 0x7F; }

// A UTF-8 character at the start of `bytes` that a name must not hold: its
// length, or 0 when the bytes start no such character.
size_t HiddenCharacterLength(std::string_view bytes) {
  const platform::Utf8Character c = platform::DecodeUtf8Character(bytes);
  // Bytes that form no complete UTF-8 character give 0, which makes OutputFileName copy the byte;
  // code page 437 names survive this way.
  if (c.status != platform::Utf8Status::Complete) return 0;
  const bool c1_control = c.code_point >= 0x80 && c.code_point <= 0x9F;
  return c1_control || platform::IsInvisibleCharacter(c.code_point) ? c.length : 0;
}

}  // namespace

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
  // The first dot counts, not the last: "a.tar.gz" gives "a.UUE" and ".bashrc" gives ".UUE".
  encoded += name.substr(0, name.find('.'));
  encoded += ".UUE";
  return encoded;
}

std::optional<std::string_view> SafeHeaderFileName(std::string_view header_name) {
  const std::string_view name = NamePart(header_name);
  // Tested after the cut, so "dir/" and "C:" arrive here empty, and "a/.." as "..".
  if (name.empty() || name == "." || name == "..") return std::nullopt;
  return name;
}

std::optional<std::string> OutputFileName(std::string_view header_name) {
  const std::optional<std::string_view> name = SafeHeaderFileName(header_name);
  if (!name) return std::nullopt;
  std::string safe;
  safe.reserve(name->size());
  for (size_t i = 0; i < name->size();) {
    const auto byte = static_cast<unsigned char>((*name)[i]);
    if (IsControlByte(byte) || (i == 0 && byte == '.')) {
      safe += kStandIn;
      ++i;
    } else if (const size_t hidden = byte >= 0x80 ? HiddenCharacterLength(name->substr(i)) : 0) {
      safe += kStandIn;
      i += hidden;
    } else {
      safe += static_cast<char>(byte);
      // One byte suffices for a visible multi-byte character too: its continuation bytes start no
      // character and are copied in turn.
      ++i;
    }
  }
  return safe;
}

std::string BeginLineName(std::string_view name) {
  std::string line_name(name);
  for (char& c : line_name) {
    if (IsControlByte(static_cast<unsigned char>(c))) c = kStandIn;
  }
  return line_name;
}

std::optional<uint16_t> ModeFieldValue(std::string_view field) {
  if (field.size() < 3 || field.size() > 4) return std::nullopt;
  uint16_t value = 0;
  for (const char digit : field) {
    if (digit < '0' || digit > '7') return std::nullopt;
    // "755" runs through 7, 61 and 493; four digits reach at most 4095, which fits the uint16_t.
    value = static_cast<uint16_t>(value * 8 + (digit - '0'));
  }
  return value;
}

}  // namespace uucode

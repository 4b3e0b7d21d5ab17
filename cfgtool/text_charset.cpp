/*
 * Converts text between code page 437 bytes and UTF-8, and tells which of the two a text is in. A
 * table sorted at compile time finds the byte of a character, and one built at first use holds the
 * UTF-8 of each byte. A text is first fed through the detector piece by piece; its answer counts
 * once the last piece is in, and then tells whether the decoding functions apply.
 */
#include "cfgtool/text_charset.h"

#include <algorithm>
#include <array>

#include "platform/dos/cp437.h"

namespace cfgtool {
namespace {

// Stands in for byte 0, so that a null in a value becomes a visible character and still converts
// back to 0.
constexpr char32_t kSymbolForNull = U'\u2400';

constexpr char32_t CharacterOf(std::uint8_t byte) {
  return byte == 0 ? kSymbolForNull : platform::kCp437ToUnicode[byte];
}

struct CharacterByte {
  char32_t character;
  std::uint8_t byte;
};

// The 256 characters with their bytes, in the order of the characters.
constexpr std::array<CharacterByte, 256> kByteOfCharacter = [] {
  std::array<CharacterByte, 256> table{};
  for (std::size_t b = 0; b < table.size(); ++b) {
    table[b] = {CharacterOf(static_cast<std::uint8_t>(b)), static_cast<std::uint8_t>(b)};
  }
  std::sort(table.begin(), table.end(), [](CharacterByte a, CharacterByte b) { return a.character < b.character; });
  return table;
}();

// Comparing neighbours is enough because the table is sorted. Two bytes sharing a character would
// break the way back, as the search can return only one of them.
constexpr bool EveryByteHasACharacterOfItsOwn() {
  for (std::size_t i = 1; i < kByteOfCharacter.size(); ++i) {
    if (kByteOfCharacter[i - 1].character == kByteOfCharacter[i].character) return false;
  }
  return true;
}
static_assert(EveryByteHasACharacterOfItsOwn());

// Each byte's character in UTF-8, encoded once.
const std::array<std::string, 256>& Utf8OfByte() {
  static const std::array<std::string, 256> table = [] {
    std::array<std::string, 256> encoded;
    for (std::size_t b = 0; b < encoded.size(); ++b) {
      platform::AppendUtf8(encoded[b], CharacterOf(static_cast<std::uint8_t>(b)));
    }
    return encoded;
  }();
  return table;
}

// A character below 80h is its own byte (the ASCII controls included, which
// the table shows as glyphs); above, the table's character.
std::optional<std::uint8_t> ByteOf(char32_t character) {
  if (character < 0x80) return static_cast<std::uint8_t>(character);
  const auto found = std::lower_bound(kByteOfCharacter.begin(), kByteOfCharacter.end(), character,
                                      [](CharacterByte entry, char32_t c) { return entry.character < c; });
  if (found == kByteOfCharacter.end() || found->character != character) return std::nullopt;
  return found->byte;
}

// The code page 437 byte of the character at `at`, nullopt when it has none.
std::optional<std::uint8_t> ByteAt(std::string_view text, std::size_t at, std::size_t& length) {
  const platform::Utf8Character c = platform::DecodeUtf8Character(text.substr(at));
  length = c.length;
  if (c.status != platform::Utf8Status::Complete) return std::nullopt;
  return ByteOf(c.code_point);
}

}  // namespace

// Control bytes come out as glyphs in UTF-8, 0Ah and 0Dh included, so real line ends must not pass
// through here.
void AppendInCharset(std::string& out, std::string_view cp437, TextCharset charset) {
  if (charset == TextCharset::Cp437) {
    out += cp437;
    return;
  }
  const std::array<std::string, 256>& utf8_of_byte = Utf8OfByte();
  for (unsigned char c : cp437) {
    if (c >= 0x20 && c < 0x7F) {
      out.push_back(static_cast<char>(c));
    } else {
      out += utf8_of_byte[c];
    }
  }
}

// Each character becomes one byte, so the size of the result is also the character count. Decoding
// stops at the limit: a bad sequence behind it goes unnoticed, one before it fails the whole call.
std::optional<std::string> DecodeUtf8Text(std::string_view utf8, std::size_t max_characters) {
  std::string cp437;
  cp437.reserve(std::min(utf8.size(), max_characters));
  for (std::size_t at = 0; at < utf8.size() && cp437.size() < max_characters;) {
    if (static_cast<std::uint8_t>(utf8[at]) < 0x80) {
      cp437.push_back(utf8[at++]);
      continue;
    }
    std::size_t length = 1;
    const std::optional<std::uint8_t> byte = ByteAt(utf8, at, length);
    if (!byte) return std::nullopt;
    cp437.push_back(static_cast<char>(*byte));
    at += length;
  }
  return cp437;
}

std::size_t Utf8PrefixLength(std::string_view utf8, std::size_t max_characters) {
  if (utf8.size() <= max_characters) return utf8.size();  // no character is shorter than a byte
  std::size_t at = 0;
  for (std::size_t characters = 0; at < utf8.size() && characters < max_characters; ++characters) {
    at += platform::DecodeUtf8Character(utf8.substr(at)).length;
  }
  return at;
}

std::string_view WithoutByteOrderMark(std::string_view first_line) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (first_line.starts_with(kByteOrderMark)) first_line.remove_prefix(kByteOrderMark.size());
  return first_line;
}

void TextCharsetDetector::Feed(std::string_view bytes) {
  if (!well_formed_) return;
  // Declared outside the block because `bytes` may view it until the function returns.
  std::string joined;
  if (!pending_.empty()) {
    joined = pending_;
    joined += bytes;
    bytes = joined;
    pending_.clear();
  }
  const auto beyond_ascii = [](char c) { return static_cast<std::uint8_t>(c) >= 0x80; };
  for (std::string_view rest = bytes;;) {
    rest.remove_prefix(static_cast<std::size_t>(std::find_if(rest.begin(), rest.end(), beyond_ascii) - rest.begin()));
    if (rest.empty()) return;
    const platform::Utf8Character c = platform::DecodeUtf8Character(rest);
    if (c.status == platform::Utf8Status::CutOff) {
      // A piece may end inside a character: C3h is kept here, and A9h at the start of the next
      // piece completes it.
      pending_ = rest;
      return;
    }
    if (c.status == platform::Utf8Status::IllFormed) {
      well_formed_ = false;
      return;
    }
    beyond_ascii_ = true;
    rest.remove_prefix(c.length);
  }
}

TextCharset TextCharsetDetector::Charset() const {
  // Bytes still pending mean the text ended inside a character, so it is not UTF-8. Pure ASCII
  // counts as code page 437, which makes no difference to its bytes.
  return well_formed_ && pending_.empty() && beyond_ascii_ ? TextCharset::Utf8 : TextCharset::Cp437;
}

}  // namespace cfgtool

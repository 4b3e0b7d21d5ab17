#include "platform/terminal/visible_text.h"

#include <cstdint>

#include "platform/dos/cp437.h"

namespace platform {

namespace {

bool IsContinuation(uint8_t b) { return (b & 0xC0) == 0x80; }

// The character of the well-formed UTF-8 sequence at the start of `bytes`
// and its length; length 0 when the bytes start no such sequence (a stray
// continuation, an overlong form, a surrogate, beyond U+10FFFF, cut short).
struct Decoded {
  char32_t character = 0;
  size_t length = 0;
};

Decoded DecodeUtf8(std::string_view bytes) {
  const auto at = [&](size_t i) { return static_cast<uint8_t>(bytes[i]); };
  const uint8_t lead = at(0);
  size_t length;
  char32_t character;
  uint8_t low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    character = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    character = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    character = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return {};
  }
  if (bytes.size() < length || at(1) < low || at(1) > high) return {};
  for (size_t i = 1; i < length; ++i) {
    if (!IsContinuation(at(i))) return {};
    character = character << 6 | (at(i) & 0x3F);
  }
  return {character, length};
}

bool IsC1Control(char32_t c) { return c >= 0x80 && c <= 0x9F; }

// Characters that take no place on the screen or reorder what follows, so
// that a text holding them would look like another text.
struct CharacterRange {
  char32_t first, last;
};
constexpr CharacterRange kInvisibleCharacters[] = {
    // first    last       what
    {0x00AD, 0x00AD},  // soft hyphen
    {0x061C, 0x061C},  // Arabic letter mark
    {0x180E, 0x180E},  // Mongolian vowel separator
    {0x200B, 0x200F},  // zero-width space, joiners, left-to-right and right-to-left marks
    {0x2028, 0x202E},  // line and paragraph separators, bidirectional embeddings and overrides
    {0x2060, 0x206F},  // word joiner, invisible operators, bidirectional isolates
    {0xFEFF, 0xFEFF},  // byte order mark, zero-width no-break space
    {0xFFF9, 0xFFFB},  // interlinear annotation
};

bool IsInvisible(char32_t c) {
  for (const CharacterRange& range : kInvisibleCharacters) {
    if (c >= range.first && c <= range.last) return true;
  }
  return false;
}

}  // namespace

std::u32string VisibleText(std::string_view bytes) {
  std::u32string text;
  text.reserve(bytes.size());
  size_t i = 0;
  while (i < bytes.size()) {
    const auto byte = static_cast<uint8_t>(bytes[i]);
    if (byte >= 0x20 && byte < 0x7F) {
      text.push_back(byte);
      ++i;
      continue;
    }
    if (byte >= 0x80) {
      const Decoded decoded = DecodeUtf8(bytes.substr(i));
      if (decoded.length != 0 && !IsC1Control(decoded.character) && !IsInvisible(decoded.character)) {
        text.push_back(decoded.character);
        i += decoded.length;
        continue;
      }
    }
    text.push_back(Cp437Glyph(byte));
    ++i;
  }
  return text;
}

}  // namespace platform

#include "platform/terminal/visible_text.h"

#include <cstdint>

#include "platform/dos/cp437.h"

namespace platform {

namespace {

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

}  // namespace

bool IsInvisibleCharacter(char32_t c) {
  for (const CharacterRange& range : kInvisibleCharacters) {
    if (c >= range.first && c <= range.last) return true;
  }
  return false;
}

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
      const Utf8Character decoded = DecodeUtf8Character(bytes.substr(i));
      if (decoded.status == Utf8Status::Complete && !IsC1Control(decoded.code_point) &&
          !IsInvisibleCharacter(decoded.code_point)) {
        text.push_back(decoded.code_point);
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

/*
 * Converts between code page 437 bytes and UTF-8, and decodes single UTF-8 characters. Both
 * directions rest on the table kCp437ToUnicode: Cp437ToUtf8 indexes it, and Utf8ToCp437 searches a
 * reverse map built from its upper half. DecodeUtf8Character works apart from these, checking each
 * sequence against the lead byte table.
 */
#include "platform/dos/cp437.h"

#include <algorithm>
#include <unordered_map>

namespace platform {

namespace {

// Well-formed UTF-8 by its first byte: the length of the sequence and the
// range of its second byte (the third and fourth are 80h-BFh). The narrow
// second-byte ranges rule out overlong forms, the surrogates and code
// points above 10FFFFh.
struct LeadByte {
  uint8_t first, last;  // the lead bytes of the row
  uint8_t length;
  uint8_t second_min, second_max;
};
constexpr std::array<LeadByte, 8> kLeadBytes = {{
    // lead         length  second byte
    {0xC2, 0xDF,    2,      0x80, 0xBF},
    {0xE0, 0xE0,    3,      0xA0, 0xBF},
    {0xE1, 0xEC,    3,      0x80, 0xBF},
    {0xED, 0xED,    3,      0x80, 0x9F},
    {0xEE, 0xEF,    3,      0x80, 0xBF},
    {0xF0, 0xF0,    4,      0x90, 0xBF},
    {0xF1, 0xF3,    4,      0x80, 0xBF},
    {0xF4, 0xF4,    4,      0x80, 0x8F},
}};

}  // namespace

// The lead byte carries the top bits and each following byte six more: U+00E4 gives C0h | 3 = C3h,
// then 80h | 24h = A4h. The value is not checked, so surrogates would be encoded like any other.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// The input must not be empty, since the first byte is read at once. A failure reports length 1
// and code point 0.
Utf8Character DecodeUtf8Character(std::string_view bytes) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(bytes[i]); };
  const uint8_t lead = byte(0);
  if (lead < 0x80) return {Utf8Status::Complete, lead, 1};
  const auto row = std::find_if(kLeadBytes.begin(), kLeadBytes.end(),
                                [lead](const LeadByte& r) { return lead >= r.first && lead <= r.last; });
  if (row == kLeadBytes.end()) return {Utf8Status::IllFormed, 0, 1};
  // The mask keeps the payload bits of the lead byte: 1Fh, 0Fh or 07h for lengths 2, 3 and 4. E2
  // 82 AC starts with 2, becomes 82h after the second byte and 20ACh after the third.
  char32_t code_point = lead & (0x7Fu >> row->length);
  for (size_t i = 1; i < row->length; ++i) {
    // Tested byte by byte, so that E2 82 at the end of the input is cut off, while E2 41 is
    // ill-formed at once.
    if (i >= bytes.size()) return {Utf8Status::CutOff, 0, 1};
    const uint8_t next = byte(i);
    const uint8_t min = i == 1 ? row->second_min : 0x80;
    const uint8_t max = i == 1 ? row->second_max : 0xBF;
    if (next < min || next > max) return {Utf8Status::IllFormed, 0, 1};
    code_point = (code_point << 6) | (next & 0x3Fu);
  }
  return {Utf8Status::Complete, code_point, row->length};
}

std::string Cp437GlyphUtf8(uint8_t byte) {
  std::string out;
  AppendUtf8(out, Cp437Glyph(byte));
  return out;
}

std::string Cp437ToUtf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  for (unsigned char c : cp437) {
    // Bytes below 80h pass through unchanged, so control characters such as CR and LF stay what
    // they are; Cp437GlyphUtf8 asks Cp437Glyph for them instead.
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else {
      AppendUtf8(out, kCp437ToUnicode[c]);
    }
  }
  return out;
}

// All or nothing: one character without a code page 437 byte, or one broken sequence, gives
// nullopt and no partial text.
std::optional<std::string> Utf8ToCp437(std::string_view utf8) {
  // Built once, on the first call. It holds bytes 128 to 255 only, because ASCII is copied before
  // the lookup.
  static const auto reverse = [] {
    std::unordered_map<char32_t, uint8_t> map;
    for (int b = 128; b < 256; ++b) map.emplace(kCp437ToUnicode[b], static_cast<uint8_t>(b));
    return map;
  }();
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      ++i;
      continue;
    }
    int extra = (c >= 0xF0) ? 3 : (c >= 0xE0) ? 2 : (c >= 0xC0) ? 1 : -1;
    // i + extra is the index of the sequence's last byte, so it must lie inside the text before
    // the loop below reads it.
    if (extra < 0 || i + static_cast<size_t>(extra) >= utf8.size()) return std::nullopt;
    char32_t cp = c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      unsigned char cc = static_cast<unsigned char>(utf8[i + k]);
      if ((cc & 0xC0) != 0x80) return std::nullopt;
      cp = (cp << 6) | (cc & 0x3F);
    }
    auto it = reverse.find(cp);
    if (it == reverse.end()) return std::nullopt;
    out.push_back(static_cast<char>(it->second));
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

}  // namespace platform

/*
 * Bytes pushed in pieces of any size go through a LineCutter, which hands over whole 45-byte lines
 * and keeps the rest. Encode may run many times; Finish then writes the kept bytes as one shorter
 * line. The caller writes the begin and end lines around them.
 */
#include "uucode/base64_encoder.h"

#include <array>
#include <cstring>

#include "uucode/base64_alphabet.h"
#include "uucode/uu_names.h"

namespace uucode {

namespace {

// The two characters for each 12-bit half of a group, as one table lookup.
constexpr auto kCharPairs = [] {
  std::array<std::array<char, 2>, 4096> table{};
  // The upper six bits pick the first character: "Hi" starts with the bits 0x486, which split into
  // 18 and 6 and give "SG".
  for (unsigned bits = 0; bits < 4096; ++bits) table[bits] = {kBase64Chars[bits >> 6], kBase64Chars[bits & 63]};
  return table;
}();

constexpr size_t kCharsPerLine = kBytesPerLine / 3 * 4;
constexpr size_t kFullLineSize = kCharsPerLine + kBase64LineEnd.size();

char* EncodeGroup(const uint8_t* bytes, char* out) {
  const unsigned bits = (unsigned{bytes[0]} << 16) | (unsigned{bytes[1]} << 8) | bytes[2];
  std::memcpy(out, kCharPairs[bits >> 12].data(), 2);
  std::memcpy(out + 2, kCharPairs[bits & 0xFFF].data(), 2);
  return out + 4;
}

// `bytes` holds whole lines of 45 bytes.
void EncodeFullLines(std::span<const uint8_t> bytes, std::string& out) {
  const size_t lines = bytes.size() / kBytesPerLine;
  const size_t start = out.size();
  // One resize makes room for all lines, 61 characters each, so the cursor stays valid throughout.
  out.resize(start + lines * kFullLineSize);
  char* cursor = out.data() + start;
  for (const uint8_t* group = bytes.data(); group < bytes.data() + bytes.size();) {
    for (unsigned i = 0; i < kBytesPerLine / 3; ++i, group += 3) cursor = EncodeGroup(group, cursor);
    *cursor++ = kBase64LineEnd.front();
  }
}

}  // namespace

std::string Base64BeginLine(std::string_view name) {
  std::string line = "begin-base64 644 ";
  line += BeginLineName(name);
  return line;
}

void Base64Encoder::Encode(std::span<const uint8_t> bytes, std::string& out) {
  lines_.Push(bytes, [&out](std::span<const uint8_t> full_lines) { EncodeFullLines(full_lines, out); });
}

void Base64Encoder::Finish(std::string& out) {
  const std::span<const uint8_t> rest = lines_.TakeRest();
  // Without this, input of a multiple of 45 bytes, or none, would end in an empty line.
  if (rest.empty()) return;
  char line[kFullLineSize];
  char* cursor = line;
  const size_t whole = rest.size() / 3 * 3;
  for (size_t i = 0; i < whole; i += 3) cursor = EncodeGroup(rest.data() + i, cursor);
  if (const size_t left = rest.size() - whole; left > 0) {
    // The zeros stand in for missing bytes: "Hi" first encodes as "SGkA", then the pad replaces
    // the "A".
    uint8_t group[3] = {};
    std::memcpy(group, rest.data() + whole, left);
    cursor = EncodeGroup(group, cursor);
    // One byte left gives two characters and "==", two give three and "=".
    std::memset(cursor - (3 - left), kBase64Pad, 3 - left);
  }
  out.append(line, cursor);
  out += kBase64LineEnd;
}

}  // namespace uucode

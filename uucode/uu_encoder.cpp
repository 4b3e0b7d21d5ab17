#include "uucode/uu_encoder.h"

#include <algorithm>
#include <cstring>

#include "uucode/uu_alphabet.h"
#include "uucode/uu_names.h"
#include "uucode/x86_simd.h"

namespace uucode {

namespace {

// The two characters for each 12-bit half of a group, as one table lookup.
constexpr auto kCharPairs = [] {
  std::array<std::array<char, 2>, 4096> table{};
  for (unsigned bits = 0; bits < 4096; ++bits) table[bits] = {UuChar(bits >> 6), UuChar(bits & 63)};
  return table;
}();

constexpr size_t kFullLineSize = 1 + kCharsPerLine + kUuLineEnd.size();

char* EncodeGroup(uint8_t x, uint8_t y, uint8_t z, char* out) {
  const unsigned bits = (unsigned{x} << 16) | (unsigned{y} << 8) | z;
  std::memcpy(out, kCharPairs[bits >> 12].data(), 2);
  std::memcpy(out + 2, kCharPairs[bits & 0xFFF].data(), 2);
  return out + 4;
}

// Writes one data line of `count` bytes (whole groups only) plus its line end.
char* EncodeWholeGroupsLine(const uint8_t* bytes, size_t count, char* out) {
  *out++ = UuChar(static_cast<unsigned>(count));
  for (size_t i = 0; i < count; i += 3) out = EncodeGroup(bytes[i], bytes[i + 1], bytes[i + 2], out);
  std::memcpy(out, kUuLineEnd.data(), kUuLineEnd.size());
  return out + kUuLineEnd.size();
}

#if defined(UUCODE_X86_SIMD)

// Four groups (the 12 bytes at `bytes` + offset) to their 16 characters,
// the 6-bit values spread out by one byte shuffle and two 16-bit multiplies:
// each 32-bit lane gets bytes y x z y, from which x >> 2, (x & 3) << 4 | y >> 4,
// (y & 15) << 2 | z >> 6 and z & 63 are cut out in character order.
template <int kOffset>
UUCODE_SSSE3 inline void EncodeFourGroups(const uint8_t* bytes, char* out) {
  const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  const __m128i spread = _mm_shuffle_epi8(
      in, _mm_set_epi8(kOffset + 10, kOffset + 11, kOffset + 9, kOffset + 10, kOffset + 7, kOffset + 8,
                       kOffset + 6, kOffset + 7, kOffset + 4, kOffset + 5, kOffset + 3, kOffset + 4,
                       kOffset + 1, kOffset + 2, kOffset + 0, kOffset + 1));
  const __m128i high = _mm_mulhi_epu16(_mm_and_si128(spread, _mm_set1_epi32(0x0FC0FC00)), _mm_set1_epi32(0x04000040));
  const __m128i low = _mm_mullo_epi16(_mm_and_si128(spread, _mm_set1_epi32(0x003F03F0)), _mm_set1_epi32(0x01000010));
  const __m128i values = _mm_or_si128(high, low);
  // UuChar for 16 values at once: ((v + 63) & 63) + 33 gives 96 for 0, v + 32 otherwise.
  const __m128i chars = _mm_add_epi8(_mm_and_si128(_mm_add_epi8(values, _mm_set1_epi8(63)), _mm_set1_epi8(63)),
                                     _mm_set1_epi8(33));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), chars);
}

// A full line of 45 bytes: groups 0-3, 4-7 and 8-11 from loads at bytes 0,
// 12 and 24; groups 11-14 from a load at byte 29 that ends with the line
// (group 11 is written twice, the same both times).
UUCODE_SSSE3 char* EncodeFullLineSsse3(const uint8_t* bytes, char* out) {
  *out++ = UuChar(kBytesPerLine);
  EncodeFourGroups<0>(bytes, out);
  EncodeFourGroups<0>(bytes + 12, out + 16);
  EncodeFourGroups<0>(bytes + 24, out + 32);
  EncodeFourGroups<4>(bytes + 29, out + 44);
  out += kCharsPerLine;
  std::memcpy(out, kUuLineEnd.data(), kUuLineEnd.size());
  return out + kUuLineEnd.size();
}
#endif

// `bytes` holds whole lines of 45 bytes.
void EncodeFullLines(std::span<const uint8_t> bytes, std::string& out) {
  const size_t lines = bytes.size() / kBytesPerLine;
  const size_t start = out.size();
  out.resize(start + lines * kFullLineSize);
  char* cursor = out.data() + start;
#if defined(UUCODE_X86_SIMD)
  if (HasSsse3()) {
    for (size_t line = 0; line < lines; ++line) cursor = EncodeFullLineSsse3(bytes.data() + line * kBytesPerLine, cursor);
    return;
  }
#endif
  for (size_t line = 0; line < lines; ++line) {
    cursor = EncodeWholeGroupsLine(bytes.data() + line * kBytesPerLine, kBytesPerLine, cursor);
  }
}

}  // namespace

std::string UuBeginLine(std::string_view name) {
  std::string line = "begin 644 ";
  line += BeginLineName(name);
  return line;
}

void UuEncoder::Encode(std::span<const uint8_t> bytes, std::string& out) {
  lines_.Push(bytes, [&out](std::span<const uint8_t> full_lines) { EncodeFullLines(full_lines, out); });
}

void UuEncoder::Finish(std::string& out) {
  const std::span<const uint8_t> rest = lines_.TakeRest();
  if (!rest.empty()) {
    const size_t whole = rest.size() / 3 * 3;
    char line[kFullLineSize];
    char* cursor = EncodeWholeGroupsLine(rest.data(), whole, line) - kUuLineEnd.size();
    line[0] = UuChar(static_cast<unsigned>(rest.size()));
    if (whole < rest.size()) {
      uint8_t group[3] = {};
      std::copy(rest.begin() + static_cast<ptrdiff_t>(whole), rest.end(), group);
      cursor = EncodeGroup(group[0], group[1], group[2], cursor);
    }
    out.append(line, cursor);
    out += kUuLineEnd;
  }
  out += UuChar(0);
  out += kUuLineEnd;
}

}  // namespace uucode

#include "uucode/uu_encoder.h"

#include <algorithm>
#include <cstring>

#include "uucode/uu_alphabet.h"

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

}  // namespace

std::string UuBeginLine(std::string_view name) {
  std::string line = "begin 644 ";
  line += name;
  return line;
}

void UuEncoder::Encode(std::span<const uint8_t> bytes, std::string& out) {
  if (pending_size_ > 0) {
    const size_t take = std::min(bytes.size(), pending_.size() - pending_size_);
    std::copy_n(bytes.begin(), take, pending_.begin() + static_cast<ptrdiff_t>(pending_size_));
    pending_size_ += take;
    bytes = bytes.subspan(take);
    if (pending_size_ < pending_.size()) return;
    EncodeFullLines(pending_, out);
    pending_size_ = 0;
  }
  const size_t whole_lines = bytes.size() / kBytesPerLine * kBytesPerLine;
  EncodeFullLines(bytes.first(whole_lines), out);
  bytes = bytes.subspan(whole_lines);
  std::copy(bytes.begin(), bytes.end(), pending_.begin());
  pending_size_ = bytes.size();
}

void UuEncoder::EncodeFullLines(std::span<const uint8_t> bytes, std::string& out) {
  if (bytes.empty()) return;
  const size_t lines = bytes.size() / kBytesPerLine;
  const size_t start = out.size();
  out.resize(start + lines * kFullLineSize);
  char* cursor = out.data() + start;
  for (size_t line = 0; line < lines; ++line) {
    cursor = EncodeWholeGroupsLine(bytes.data() + line * kBytesPerLine, kBytesPerLine, cursor);
  }
  std::copy_n(bytes.end() - 3, 3, last_group_.begin());
}

void UuEncoder::Finish(std::string& out) {
  if (pending_size_ > 0) {
    const size_t whole = pending_size_ / 3 * 3;
    const size_t rest = pending_size_ - whole;
    char line[kFullLineSize];
    char* cursor = EncodeWholeGroupsLine(pending_.data(), whole, line) - kUuLineEnd.size();
    line[0] = UuChar(static_cast<unsigned>(pending_size_));
    if (rest > 0) {
      std::array<uint8_t, 3> group = last_group_;
      if (whole > 0) std::copy_n(pending_.begin() + static_cast<ptrdiff_t>(whole) - 3, 3, group.begin());
      std::copy_n(pending_.begin() + static_cast<ptrdiff_t>(whole), rest, group.begin());
      cursor = EncodeGroup(group[0], group[1], group[2], cursor);
    }
    out.append(line, cursor);
    out += kUuLineEnd;
    pending_size_ = 0;
  }
  out += UuChar(0);
  out += kUuLineEnd;
}

}  // namespace uucode

#include "uucode/base64_decoder.h"

#include "uucode/base64_alphabet.h"

namespace uucode {

void Base64Decoder::Emit(size_t count, ByteBuffer& out) {
  const unsigned bits = unsigned{values_[0]} << 18 | unsigned{values_[1]} << 12 | unsigned{values_[2]} << 6 | values_[3];
  const uint8_t bytes[3] = {static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 8), static_cast<uint8_t>(bits)};
  out.Append(std::span<const uint8_t>(bytes, count));
  count_ = 0;
  padded_ = false;
  values_[2] = values_[3] = 0;
}

bool Base64Decoder::Take(unsigned char c, ByteBuffer& out) {
  const uint8_t value = kBase64ValueOf[c];
  if (value == kBase64Invalid) return false;
  if (value == kBase64PadValue) {
    // "xx==" and "xxx=" end a group with one or two bytes.
    if (count_ < 2) return false;
    if (count_ == 2) {
      padded_ = true;
      ++count_;
      return true;
    }
    Emit(padded_ ? 1 : 2, out);
    return true;
  }
  if (padded_) return false;  // "xx=x"
  values_[count_++] = value;
  if (count_ == 4) Emit(3, out);
  return true;
}

// Whole groups of data characters, four at a time, with no "=" among them:
// the line's bulk. Stops short of a group that holds anything else, which
// the careful path then reads.
void Base64Decoder::DecodeGroupsFast(const unsigned char* chars, size_t groups, ByteBuffer& out) {
  uint8_t* dest = out.Extend(groups * 3);
  size_t done = 0;
  for (; done < groups; ++done, chars += 4) {
    const unsigned a = kBase64ValueOf[chars[0]], b = kBase64ValueOf[chars[1]];
    const unsigned c = kBase64ValueOf[chars[2]], d = kBase64ValueOf[chars[3]];
    // Every value above 63 has bit 7 set (pad and invalid alike).
    if (((a | b | c | d) & 0x80) != 0) break;
    const unsigned bits = a << 18 | b << 12 | c << 6 | d;
    dest[0] = static_cast<uint8_t>(bits >> 16);
    dest[1] = static_cast<uint8_t>(bits >> 8);
    dest[2] = static_cast<uint8_t>(bits);
    dest += 3;
  }
  out.Truncate(out.Size() - (groups - done) * 3);
}

std::optional<Base64Fault> Base64Decoder::DecodeLine(std::string_view line, ByteBuffer& out) {
  const auto* chars = reinterpret_cast<const unsigned char*>(line.data());
  size_t pos = 0;
  if (count_ == 0) {
    const size_t before = out.Size();
    DecodeGroupsFast(chars, line.size() / 4, out);
    pos = (out.Size() - before) / 3 * 4;
  }
  for (; pos < line.size(); ++pos) {
    if (!Take(chars[pos], out)) return Base64Fault::IllegalCharacter;
  }
  return std::nullopt;
}

std::optional<Base64Fault> Base64Decoder::Finish(ByteBuffer& out) {
  switch (count_) {
    case 0:
      return std::nullopt;
    case 1:
      return Base64Fault::LoneCharacter;
    case 2:
      Emit(1, out);
      return std::nullopt;
    default:
      Emit(padded_ ? 1 : 2, out);
      return std::nullopt;
  }
}

}  // namespace uucode

// Arbitrary text after a base64 begin line, through the line splitter and
// the decoder, pushed in blocks whose size the first input byte picks.
// Whatever the text: no crash, never more bytes than the line's characters
// can carry, every failure one of the base64 paths' messages, and the same
// bytes as a plain character-by-character reading of the same rules (which
// the decoder's fast path for whole groups must match).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "uucode/text_lines.h"
#include "uucode/uu_decoder.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

// The rules, one character at a time: groups of four values; "=" may stand
// third or fourth and ends the group early; a group left open at the end
// gives what its characters carry; one lone character is a fault.
class PlainBase64 {
 public:
  static constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

  // False at the first character that may not stand where it does.
  bool Line(std::string_view line) {
    for (const char c : line) {
      if (c == '=') {
        if (count_ < 2) return false;
        if (count_ == 2 && !padded_) {
          padded_ = true;
          ++count_;
          continue;
        }
        Emit(padded_ ? 1 : 2);
        continue;
      }
      const size_t value = kAlphabet.find(c);
      if (value == std::string_view::npos || padded_) return false;
      bits_ = bits_ << 6 | static_cast<uint32_t>(value);
      if (++count_ == 4) Emit(3);
    }
    return true;
  }
  bool End() {
    if (count_ == 1) return false;
    if (count_ > 1) Emit(count_ == 2 || padded_ ? 1 : 2);
    return true;
  }
  const std::string& Bytes() const { return bytes_; }

 private:
  void Emit(size_t count) {
    const uint32_t bits = bits_ << (6 * (4 - count_ + (padded_ ? 1 : 0)));
    for (size_t i = 0; i < count; ++i) bytes_ += static_cast<char>(bits >> (16 - 8 * i));
    bits_ = 0;
    count_ = 0;
    padded_ = false;
  }

  uint32_t bits_ = 0;
  size_t count_ = 0;  // characters of the group, an "=" included
  bool padded_ = false;
  std::string bytes_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t block_size = size_t{data[0]} + 1;
  std::string text = "begin-base64 644 f\n";
  text.append(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());

  uucode::TextLineSplitter splitter;
  uucode::UuDecoder decoder;
  uucode::ByteBuffer out;
  PlainBase64 plain;
  bool plain_failed = false, plain_ended = false;
  std::optional<uucode::DecodeFailure> failure;
  bool ended = false;
  const auto feed = [&](std::string_view line) {
    const size_t before = out.Size();
    const uucode::DecodeStep step = decoder.Feed(line, out);
    Check(out.Size() - before <= (line.size() + 3) / 4 * 3);
    if (!plain_failed && !plain_ended && step.data_line()) {
      if (line.empty()) {
        plain_failed = true;
      } else if (line.starts_with("====")) {
        plain_ended = true;
        plain_failed = !plain.End();
      } else {
        plain_failed = !plain.Line(line);
      }
    }
    failure = step.failure();
    ended = failure || step.done();
    return !ended;
  };
  for (size_t pos = 0; pos < bytes.size() && !ended; pos += block_size) {
    if (!splitter.Push(bytes.subspan(pos, std::min(block_size, bytes.size() - pos)), feed)) break;
  }
  if (!ended) splitter.Finish(feed);
  if (!ended) failure = decoder.Finish().failure();

  if (decoder.Format() == uucode::TextFormat::Base64 && !decoder.FileName().empty()) {
    using F = uucode::DecodeFailure;
    if (failure) {
      Check(*failure == F::IllegalBase64Character || *failure == F::BlankLine || *failure == F::LineTooShort ||
            *failure == F::MissingEndMarker);
    }
    // Where both read to the end, they agree on the bytes; where the plain
    // reading fails, the decoder fails too, keeping the bytes before.
    if (!failure && plain_ended) Check(!plain_failed && plain.Bytes() == std::string(out.Bytes().begin(), out.Bytes().end()));
    if (plain_failed) Check(failure.has_value());
    if (failure == F::IllegalBase64Character || failure == F::LineTooShort) Check(plain_failed);
  }
  return 0;
}

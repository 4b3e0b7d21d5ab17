// Any bytes, encoded in blocks of any size and decoded again, come back
// byte for byte: the text is "begin 644 NAME", the data lines, the
// zero-length line and "end" (or, base64, "begin-base64 644 NAME", the data
// lines and "===="), and the decoder ends with "done" on it. The first
// input byte picks the format (its high bit) and the block size, the next
// ones a file name.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "uucode/base64_encoder.h"
#include "uucode/text_lines.h"
#include "uucode/uu_decoder.h"
#include "uucode/uu_encoder.h"
#include "uucode/uu_names.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

// A name made of the input's next bytes, as a file on disk may be called:
// no separator, no line end, no NUL, no byte 26, and not "." or "..".
std::string NameFrom(std::span<const uint8_t>& input) {
  std::string name;
  const size_t length = input.empty() ? 0 : input[0] % 16;
  if (!input.empty()) input = input.subspan(1);
  for (size_t i = 0; i < length && !input.empty(); ++i, input = input.subspan(1)) {
    const auto c = static_cast<char>(input[0]);
    if (std::string_view("/\\:\r\n\x1a", 7).find(c) != std::string_view::npos || c == ' ') continue;
    name += c;
  }
  if (name.empty() || name == "." || name == "..") name = "FILE.BIN";
  return name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool base64 = (data[0] & 0x80) != 0;
  const size_t block_size = size_t{data[0] & 0x7Fu} + 1;
  std::span<const uint8_t> input(data + 1, size - 1);
  const std::string name = NameFrom(input);

  std::string text;
  const auto encode = [&](auto encoder, std::string_view line_end, std::string_view end_line) {
    text += line_end;
    for (size_t pos = 0; pos < input.size(); pos += block_size) {
      encoder.Encode(input.subspan(pos, std::min(block_size, input.size() - pos)), text);
    }
    encoder.Finish(text);
    text += end_line;
    text += line_end;
  };
  if (base64) {
    text = uucode::Base64BeginLine(name);
    encode(uucode::Base64Encoder(), uucode::kBase64LineEnd, uucode::kBase64EndLine);
  } else {
    text = uucode::UuBeginLine(name);
    encode(uucode::UuEncoder(), uucode::kUuLineEnd, uucode::kUuEndLine);
  }

  uucode::TextLineSplitter splitter;
  uucode::UuDecoder decoder;
  uucode::ByteBuffer out;
  bool done = false;
  const auto feed = [&](std::string_view line) {
    const uucode::DecodeStep step = decoder.Feed(line, out);
    Check(!step.failure().has_value());
    done = step.done();
    return !done;
  };
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  splitter.Push(std::span<const uint8_t>(bytes, text.size()), feed);
  Check(done);
  // The name as the begin line holds it and the decoder makes it safe.
  Check(decoder.FileName() == uucode::OutputFileName(uucode::BeginLineName(name)));
  Check(out.Size() == input.size());
  Check(std::equal(input.begin(), input.end(), out.Bytes().begin()));
  return 0;
}

// Arbitrary text through the line splitter and the UU decoder, pushed in
// blocks whose size the first input byte picks. Whatever the text: no
// crash, a header name that stays in the text's directory and holds no
// control byte and no dot in front, at most 63 bytes per classic line (and
// no more than a base64 line's characters carry), and every failure one of
// the decoder's messages.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "uucode/text_lines.h"
#include "uucode/uu_decoder.h"
#include "uucode/uu_names.h"

namespace {

constexpr std::array<std::string_view, 8> kMessages = {
    "Nothing to decode ?", "Incomplete header", "Blank line in file", "Line too short.",
    "Illegal character in line.", "Abnormal end.", "Illegal base64 character in line.", "Missing ==== line.",
};

void Check(bool condition) {
  if (!condition) std::abort();
}

void CheckStep(const uucode::UuDecoder& decoder, const uucode::DecodeStep& step, uint64_t lines) {
  if (step.header()) {
    const std::string& name = decoder.FileName();
    Check(!name.empty() && name != "." && name != "..");
    Check(name.find_first_of("/\\:") == std::string::npos && name.front() != '.');
    Check(std::none_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }));
    // Joined to the text's directory, the name adds no directory of its own.
    const std::string output = "BOX/" + name;
    Check(uucode::DirectoryPart(output) == "BOX/" && uucode::NamePart(output) == name);
  }
  if (const auto failure = step.failure()) {
    Check(std::find(kMessages.begin(), kMessages.end(), uucode::DecodeFailureMessage(*failure)) != kMessages.end());
    Check(decoder.FailureLine() <= lines);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t block_size = size_t{data[0]} + 1;
  std::span<const uint8_t> text(data + 1, size - 1);

  uucode::TextLineSplitter splitter;
  uucode::UuDecoder decoder;
  uucode::ByteBuffer out;
  uint64_t lines = 0;
  bool ended = false;
  const auto feed = [&](std::string_view line) {
    Check(line.size() <= uucode::TextLineSplitter::kMaxLineLength);
    Check(line.find_first_of("\r\n\x1a") == std::string_view::npos);
    ++lines;
    const size_t before = out.Size();
    const uucode::DecodeStep step = decoder.Feed(line, out);
    const size_t most = decoder.Format() == uucode::TextFormat::Base64 ? (line.size() + 3) / 4 * 3 : 63;
    Check(out.Size() - before <= most);
    CheckStep(decoder, step, lines);
    ended = step.failure() || step.done();
    return !ended;
  };
  for (size_t pos = 0; pos < text.size() && !ended; pos += block_size) {
    if (!splitter.Push(text.subspan(pos, std::min(block_size, text.size() - pos)), feed)) break;
  }
  if (!ended) splitter.Finish(feed);
  if (!ended) {
    const uucode::DecodeStep step = decoder.Finish();
    Check(step.failure().has_value());
    CheckStep(decoder, step, lines);
  }
  return 0;
}

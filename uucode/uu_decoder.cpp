#include "uucode/uu_decoder.h"

#include <array>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "uucode/uu_alphabet.h"
#include "uucode/uu_names.h"

namespace uucode {

namespace {

// Message per failure, in the order of DecodeFailure.
constexpr std::array<std::string_view, 6> kFailureMessages = {
    "Nothing to decode ?",         // NothingToDecode
    "Incomplete header",           // IncompleteHeader
    "Blank line in file",          // BlankLine
    "Line too short.",             // LineTooShort
    "Illegal character in line.",  // IllegalCharacter
    "Abnormal end.",               // AbnormalEnd
};

constexpr std::string_view kBeginPrefix = "begin ";

bool IsBlank(char c) { return c == ' '; }

// The file name of a begin line: after "begin ", blanks, the mode field,
// blanks, then the name up to the next blank. nullopt when the line ends
// before the name starts.
std::optional<std::string_view> HeaderName(std::string_view line) {
  size_t pos = kBeginPrefix.size();
  const auto skip_blanks = [&] {
    while (pos < line.size() && IsBlank(line[pos])) ++pos;
    return pos < line.size();
  };
  const auto take_word = [&] {
    const size_t start = pos;
    while (pos < line.size() && !IsBlank(line[pos])) ++pos;
    return line.substr(start, pos - start);
  };
  if (!skip_blanks()) return std::nullopt;
  take_word();  // the mode field is read and not used
  if (!skip_blanks()) return std::nullopt;
  return take_word();
}

#if defined(__SSE2__)
// Decodes the 16 characters at `chars` (four groups) to 12 bytes at `dest`,
// writing 2 bytes more that a following group overwrites or the buffer
// drops. Returns a mask with 0xFF in every byte whose character lies
// outside 32..96.
__m128i DecodeFourGroups(const unsigned char* chars, uint8_t* dest) {
  const __m128i text = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chars));
  // Signed compares: bytes of 128 and more are negative, so below 32 too.
  const __m128i invalid = _mm_or_si128(_mm_cmplt_epi8(text, _mm_set1_epi8(32)),
                                       _mm_cmpgt_epi8(text, _mm_set1_epi8(96)));
  const __m128i values = _mm_and_si128(_mm_sub_epi8(text, _mm_set1_epi8(32)), _mm_set1_epi8(63));
  // Each 16-bit lane holds two values, the first in its low byte: v1 << 6 | v2.
  const __m128i pairs = _mm_or_si128(_mm_slli_epi16(_mm_and_si128(values, _mm_set1_epi16(0xFF)), 6),
                                     _mm_srli_epi16(values, 8));
  // Each 32-bit lane, two pairs: (v1 v2) << 12 | (v3 v4), the group's 24 bits.
  const __m128i groups = _mm_madd_epi16(pairs, _mm_set1_epi32(0x00011000));
  // Two groups per 64-bit half h (0x00ABCDEF each): y = h << 40 | (h >> 32) << 16
  // holds AB CD EF of the first, then of the second, from the top byte down;
  // stored byte-swapped they land in order, with two bytes to spare.
  const uint64_t halves[2] = {static_cast<uint64_t>(_mm_cvtsi128_si64(groups)),
                              static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(groups, groups)))};
  for (int half = 0; half < 2; ++half) {
    const uint64_t h = halves[half];
    const uint64_t ordered = __builtin_bswap64(h << 40 | (h >> 32) << 16);
    std::memcpy(dest + 6 * half, &ordered, 8);
  }
  return invalid;
}
#endif

void AppendGroup(const uint8_t v[4], size_t count, ByteBuffer& out) {
  const uint8_t bytes[3] = {
      static_cast<uint8_t>(v[0] << 2 | v[1] >> 4),
      static_cast<uint8_t>(v[1] << 4 | v[2] >> 2),
      static_cast<uint8_t>(v[2] << 6 | v[3]),
  };
  out.Append(std::span<const uint8_t>(bytes, count));
}

// Decodes a data line whose first character is a valid, non-zero length.
// Reads characters in order, so the first missing or invalid one names the
// failure; bytes of the groups before it are kept.
std::optional<DecodeFailure> DecodeDataLine(std::string_view line, ByteBuffer& out) {
  const auto* chars = reinterpret_cast<const unsigned char*>(line.data());
  size_t remaining = kUuValueOf[chars[0]];
  const size_t groups = (remaining + 2) / 3;
  const size_t needed = 1 + groups * 4;

#if defined(__SSE2__)
  if (groups >= 4 && line.size() >= needed) {
    // Fast path: four groups at a time, the last four ending at the last
    // needed character (overlapping groups are decoded twice, to the same
    // bytes); kept when every character was valid.
    const size_t start = out.Size();
    uint8_t* dest = out.Extend(groups * 3 + 2);  // +2: see DecodeFourGroups
    __m128i invalid = _mm_setzero_si128();
    for (size_t i = 1;; i += 16) {
      const size_t first = i + 16 <= needed ? i : needed - 16;
      invalid = _mm_or_si128(invalid, DecodeFourGroups(chars + first, dest + (first - 1) / 4 * 3));
      if (first + 16 == needed) break;
    }
    if (_mm_movemask_epi8(invalid) == 0) {
      out.Truncate(start + remaining);
      return std::nullopt;
    }
    out.Truncate(start);
  }
#endif

  size_t pos = 1;
  while (remaining > 0) {
    uint8_t values[4];
    for (uint8_t& value : values) {
      if (pos >= line.size()) return DecodeFailure::LineTooShort;
      value = kUuValueOf[chars[pos++]];
      if (value == kInvalidUuChar) return DecodeFailure::IllegalCharacter;
    }
    const size_t count = remaining < 3 ? remaining : 3;
    AppendGroup(values, count, out);
    remaining -= count;
  }
  return std::nullopt;
}

}  // namespace

std::string_view DecodeFailureMessage(DecodeFailure failure) {
  return kFailureMessages[static_cast<size_t>(failure)];
}

DecodeStep UuDecoder::Fail(DecodeStep step, DecodeFailure failure, uint64_t line_number) {
  phase_ = Phase::Finished;
  failure_line_ = line_number;
  return step.WithFailure(failure);
}

DecodeStep UuDecoder::Feed(std::string_view line, ByteBuffer& out) {
  if (phase_ == Phase::Finished) return {};
  ++lines_;
  switch (phase_) {
    case Phase::Data:
      return FeedData(line, out, false);

    case Phase::SeekingBegin:
      if (line.starts_with(kBeginPrefix)) {
        begin_line_ = line;
        begin_line_number_ = lines_;
        phase_ = Phase::BeginSeen;
      }
      return {};

    case Phase::BeginSeen: {
      const auto header_name = HeaderName(begin_line_);
      const auto safe_name = header_name ? SafeHeaderFileName(*header_name) : std::nullopt;
      if (!safe_name) return Fail({}, DecodeFailure::IncompleteHeader, begin_line_number_);
      file_name_ = *safe_name;
      phase_ = Phase::Data;
      return FeedData(line, out, true);
    }

    case Phase::ExpectEnd:
      if (line.size() > 2 && line.starts_with("end")) {
        phase_ = Phase::Finished;
        return DecodeStep(DecodeStep::kDone);
      }
      return Fail({}, DecodeFailure::AbnormalEnd, lines_);

    case Phase::Finished:
      break;
  }
  return {};
}

DecodeStep UuDecoder::FeedData(std::string_view line, ByteBuffer& out, bool header) {
  const DecodeStep step(header ? DecodeStep::kHeader | DecodeStep::kDataLine : DecodeStep::kDataLine);
  if (line.empty()) return Fail(step, DecodeFailure::BlankLine, lines_);
  const char first = line.front();
  if (first == ' ' || first == kGraveAccent) {
    phase_ = Phase::ExpectEnd;
    return DecodeStep(DecodeStep::kDataEnd | (header ? DecodeStep::kHeader | DecodeStep::kDataLine : DecodeStep::kDataLine));
  }
  if (!IsUuChar(static_cast<unsigned char>(first))) return Fail(step, DecodeFailure::IllegalCharacter, lines_);
  if (const auto failure = DecodeDataLine(line, out)) return Fail(step, *failure, lines_);
  return step;
}

DecodeStep UuDecoder::Finish() {
  switch (phase_) {
    case Phase::SeekingBegin:
    case Phase::BeginSeen:
      return Fail({}, DecodeFailure::NothingToDecode, lines_);
    case Phase::Data:
      // A text that stops inside the data reads on as an empty line.
      return Fail({}, DecodeFailure::BlankLine, lines_);
    case Phase::ExpectEnd:
      return Fail({}, DecodeFailure::AbnormalEnd, lines_);
    case Phase::Finished:
      break;
  }
  return {};
}

}  // namespace uucode

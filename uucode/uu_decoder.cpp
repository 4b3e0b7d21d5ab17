#include "uucode/uu_decoder.h"

#include <array>
#include <cstddef>
#include <cstring>

#include "uucode/uu_alphabet.h"
#include "uucode/uu_names.h"
#include "uucode/x86_simd.h"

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
// blanks, then the rest of the line without its trailing blanks, so that a
// name with blanks comes through whole. nullopt when the line ends before
// the name starts.
std::optional<std::string_view> HeaderName(std::string_view line) {
  size_t pos = kBeginPrefix.size();
  const auto skip_blanks = [&] {
    while (pos < line.size() && IsBlank(line[pos])) ++pos;
    return pos < line.size();
  };
  if (!skip_blanks()) return std::nullopt;
  while (pos < line.size() && !IsBlank(line[pos])) ++pos;  // the mode field is read and not used
  if (!skip_blanks()) return std::nullopt;
  std::string_view name = line.substr(pos);
  while (IsBlank(name.back())) name.remove_suffix(1);
  return name;
}

#if defined(UUCODE_X86_SIMD)
// Decodes the 16 characters at `chars` (four groups) to 12 bytes at `dest`,
// writing 4 bytes more that a following group overwrites or the buffer
// drops. Returns a mask with 0xFF in every byte whose character lies
// outside 32..96.
UUCODE_SSSE3 inline __m128i DecodeFourGroups(const unsigned char* chars, uint8_t* dest) {
  const __m128i text = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chars));
  // Signed compares: bytes of 128 and more are negative, so below 32 too.
  const __m128i invalid = _mm_or_si128(_mm_cmplt_epi8(text, _mm_set1_epi8(32)),
                                       _mm_cmpgt_epi8(text, _mm_set1_epi8(96)));
  const __m128i values = _mm_and_si128(_mm_sub_epi8(text, _mm_set1_epi8(32)), _mm_set1_epi8(63));
  // Two values per 16-bit lane: v1 << 6 | v2; two pairs per 32-bit lane:
  // the group's 24 bits, 0x00ABCDEF, stored as EF CD AB 00.
  const __m128i pairs = _mm_maddubs_epi16(values, _mm_set1_epi32(0x01400140));
  const __m128i groups = _mm_madd_epi16(pairs, _mm_set1_epi32(0x00011000));
  const __m128i bytes = _mm_shuffle_epi8(groups, _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dest), bytes);
  return invalid;
}

// All groups of a line of at least four groups whose needed characters are
// all there, four at a time; the last four end at the last needed character
// (overlapping groups are decoded twice, to the same bytes). False, with
// nothing kept, when a character is invalid.
UUCODE_SSSE3 bool DecodeGroupsSsse3(const unsigned char* chars, size_t needed, size_t count, ByteBuffer& out) {
  const size_t groups = (needed - 1) / 4;
  const size_t start = out.Size();
  uint8_t* dest = out.Extend(groups * 3 + 4);  // +4: see DecodeFourGroups
  __m128i invalid = _mm_setzero_si128();
  if (needed == 1 + kCharsPerLine) {
    // A full line, unrolled: groups 0-3, 4-7, 8-11, 11-14. In this order:
    // each store's spare bytes are overwritten by the next.
    invalid = DecodeFourGroups(chars + 1, dest);
    invalid = _mm_or_si128(invalid, DecodeFourGroups(chars + 17, dest + 12));
    invalid = _mm_or_si128(invalid, DecodeFourGroups(chars + 33, dest + 24));
    invalid = _mm_or_si128(invalid, DecodeFourGroups(chars + 45, dest + 33));
  } else {
    for (size_t i = 1;; i += 16) {
      const size_t first = i + 16 <= needed ? i : needed - 16;
      invalid = _mm_or_si128(invalid, DecodeFourGroups(chars + first, dest + (first - 1) / 4 * 3));
      if (first + 16 == needed) break;
    }
  }
  if (_mm_movemask_epi8(invalid) != 0) {
    out.Truncate(start);
    return false;
  }
  out.Truncate(start + count);
  return true;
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

#if defined(UUCODE_X86_SIMD)
  if (groups >= 4 && line.size() >= needed && HasSsse3() && DecodeGroupsSsse3(chars, needed, remaining, out)) {
    return std::nullopt;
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

DecodeStep UuDecoder::FeedOutsideData(std::string_view line, ByteBuffer& out) {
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

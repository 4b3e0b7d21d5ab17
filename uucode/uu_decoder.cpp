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
constexpr std::array<std::string_view, 8> kFailureMessages = {
    "Nothing to decode ?",                // NothingToDecode
    "Incomplete header",                  // IncompleteHeader
    "Blank line in file",                 // BlankLine
    "Line too short.",                    // LineTooShort
    "Illegal character in line.",         // IllegalCharacter
    "Abnormal end.",                      // AbnormalEnd
    "Illegal base64 character in line.",  // IllegalBase64Character
    "Missing ==== line.",                 // MissingEndMarker
};
static_assert(kFailureMessages.size() == static_cast<size_t>(DecodeFailure::MissingEndMarker) + 1);

// The first words of a header line, per format, in the order of TextFormat.
constexpr std::string_view kBeginPrefixes[] = {
    "begin ",         // Classic
    "begin-base64 ",  // Base64
};

constexpr std::string_view kBase64End = "====";

bool IsBlank(char c) { return c == ' '; }

// The fields of a begin line after its prefix: blanks, the mode field,
// blanks, then the rest of the line without its trailing blanks as the
// file name, so that a name with blanks comes through whole. An empty
// mode or name when the line ends before it.
struct BeginFields {
  std::string_view mode;
  std::string_view name;
};

BeginFields SplitBeginLine(std::string_view line, size_t prefix_size) {
  size_t pos = prefix_size;
  const auto skip_blanks = [&] {
    while (pos < line.size() && IsBlank(line[pos])) ++pos;
  };
  skip_blanks();
  const size_t mode_start = pos;
  while (pos < line.size() && !IsBlank(line[pos])) ++pos;
  BeginFields fields{line.substr(mode_start, pos - mode_start), {}};
  skip_blanks();
  fields.name = line.substr(pos);
  while (!fields.name.empty() && IsBlank(fields.name.back())) fields.name.remove_suffix(1);
  return fields;
}

// The format of a line that may be a header: one of the prefixes, and a
// mode field of three or four octal digits, or none at all (a header that
// lacks it). nullopt for any other line, prose such as "begin work".
std::optional<TextFormat> HeaderFormat(std::string_view line) {
  for (size_t format = 0; format < std::size(kBeginPrefixes); ++format) {
    const std::string_view prefix = kBeginPrefixes[format];
    if (!line.starts_with(prefix)) continue;
    const std::string_view mode = SplitBeginLine(line, prefix.size()).mode;
    if (mode.empty() || ModeFieldValue(mode)) return static_cast<TextFormat>(format);
    return std::nullopt;
  }
  return std::nullopt;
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

bool UuDecoder::TakeHeader() {
  const BeginFields fields = SplitBeginLine(begin_line_, kBeginPrefixes[static_cast<size_t>(format_)].size());
  const std::optional<uint16_t> mode = ModeFieldValue(fields.mode);
  if (!mode || fields.name.empty()) return false;
  std::optional<std::string> name = OutputFileName(fields.name);
  if (!name) return false;
  mode_ = *mode;
  file_name_ = std::move(*name);
  return true;
}

DecodeStep UuDecoder::FeedOutsideData(std::string_view line, ByteBuffer& out) {
  if (phase_ == Phase::Finished) return {};
  ++lines_;
  switch (phase_) {
    case Phase::Data:
      return format_ == TextFormat::Base64 ? FeedBase64Data(line, out, false) : FeedData(line, out, false);

    case Phase::SeekingBegin:
      if (const std::optional<TextFormat> format = HeaderFormat(line)) {
        begin_line_ = line;
        begin_line_number_ = lines_;
        format_ = *format;
        phase_ = Phase::BeginSeen;
      }
      return {};

    case Phase::BeginSeen:
      if (!TakeHeader()) return Fail({}, DecodeFailure::IncompleteHeader, begin_line_number_);
      phase_ = Phase::Data;
      return format_ == TextFormat::Base64 ? FeedBase64Data(line, out, true) : FeedData(line, out, true);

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

namespace {

// The events of a line of the data loop; `header` when it is the first one.
unsigned DataLineEvents(bool header, unsigned more = 0) {
  return (header ? DecodeStep::kHeader | DecodeStep::kDataLine : DecodeStep::kDataLine) | more;
}

}  // namespace

DecodeStep UuDecoder::FeedData(std::string_view line, ByteBuffer& out, bool header) {
  const DecodeStep step(DataLineEvents(header));
  if (line.empty()) return Fail(step, DecodeFailure::BlankLine, lines_);
  const char first = line.front();
  if (first == ' ' || first == kGraveAccent) {
    phase_ = Phase::ExpectEnd;
    return DecodeStep(DataLineEvents(header, DecodeStep::kDataEnd));
  }
  if (!IsUuChar(static_cast<unsigned char>(first))) return Fail(step, DecodeFailure::IllegalCharacter, lines_);
  if (const auto failure = DecodeDataLine(line, out)) return Fail(step, *failure, lines_);
  return step;
}

// "====" ends both the data and the text: a base64 text has no "end" line.
DecodeStep UuDecoder::FeedBase64Data(std::string_view line, ByteBuffer& out, bool header) {
  const DecodeStep step(DataLineEvents(header));
  if (line.empty()) return Fail(step, DecodeFailure::BlankLine, lines_);
  if (line.starts_with(kBase64End)) {
    if (base64_.Finish(out)) return Fail(step, DecodeFailure::LineTooShort, last_base64_line_);
    phase_ = Phase::Finished;
    return DecodeStep(DataLineEvents(header, DecodeStep::kDataEnd | DecodeStep::kDone));
  }
  last_base64_line_ = lines_;
  if (base64_.DecodeLine(line, out)) return Fail(step, DecodeFailure::IllegalBase64Character, lines_);
  return step;
}

DecodeStep UuDecoder::Finish() {
  switch (phase_) {
    case Phase::SeekingBegin:
    case Phase::BeginSeen:
      return Fail({}, DecodeFailure::NothingToDecode, lines_);
    case Phase::Data:
      // A classic text that stops inside the data reads on as an empty
      // line; a base64 one lacks its "====".
      if (format_ == TextFormat::Base64) return Fail({}, DecodeFailure::MissingEndMarker, lines_);
      return Fail({}, DecodeFailure::BlankLine, lines_);
    case Phase::ExpectEnd:
      return Fail({}, DecodeFailure::AbnormalEnd, lines_);
    case Phase::Finished:
      break;
  }
  return {};
}

}  // namespace uucode

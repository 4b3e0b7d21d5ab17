#include "uucode/uu_decoder.h"

#include <array>
#include <cstddef>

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

void AppendGroup(const uint8_t v[4], size_t count, std::vector<uint8_t>& out) {
  const uint8_t bytes[3] = {
      static_cast<uint8_t>(v[0] << 2 | v[1] >> 4),
      static_cast<uint8_t>(v[1] << 4 | v[2] >> 2),
      static_cast<uint8_t>(v[2] << 6 | v[3]),
  };
  out.insert(out.end(), bytes, bytes + count);
}

// Decodes a data line whose first character is a valid, non-zero length.
// Reads characters in order, so the first missing or invalid one names the
// failure; bytes of the groups before it are kept.
std::optional<DecodeFailure> DecodeDataLine(std::string_view line, std::vector<uint8_t>& out) {
  const auto* chars = reinterpret_cast<const unsigned char*>(line.data());
  size_t remaining = kUuValueOf[chars[0]];
  const size_t groups = (remaining + 2) / 3;
  const size_t needed = 1 + groups * 4;

  if (line.size() >= needed) {
    // Fast path: one check over the whole needed part of the line.
    uint8_t invalid = 0;
    for (size_t i = 1; i < needed; ++i) invalid |= kUuValueOf[chars[i]] & 0xC0;
    if (invalid == 0) {
      const size_t start = out.size();
      out.resize(start + groups * 3);
      uint8_t* dest = out.data() + start;
      for (size_t i = 1; i < needed; i += 4) {
        const unsigned bits = unsigned{kUuValueOf[chars[i]]} << 18 | unsigned{kUuValueOf[chars[i + 1]]} << 12 |
                              unsigned{kUuValueOf[chars[i + 2]]} << 6 | kUuValueOf[chars[i + 3]];
        *dest++ = static_cast<uint8_t>(bits >> 16);
        *dest++ = static_cast<uint8_t>(bits >> 8);
        *dest++ = static_cast<uint8_t>(bits);
      }
      out.resize(start + remaining);
      return std::nullopt;
    }
  }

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
  step.failure = failure;
  return step;
}

DecodeStep UuDecoder::Feed(std::string_view line, std::vector<uint8_t>& out) {
  if (phase_ == Phase::Finished) return {};
  ++lines_;
  DecodeStep step;
  switch (phase_) {
    case Phase::SeekingBegin:
      if (line.starts_with(kBeginPrefix)) {
        begin_line_ = line;
        begin_line_number_ = lines_;
        phase_ = Phase::BeginSeen;
      }
      return step;

    case Phase::BeginSeen: {
      const auto header_name = HeaderName(begin_line_);
      const auto safe_name = header_name ? SafeHeaderFileName(*header_name) : std::nullopt;
      if (!safe_name) return Fail(step, DecodeFailure::IncompleteHeader, begin_line_number_);
      file_name_ = *safe_name;
      step.header = true;
      phase_ = Phase::Data;
      [[fallthrough]];
    }

    case Phase::Data: {
      step.data_line = true;
      if (line.empty()) return Fail(step, DecodeFailure::BlankLine, lines_);
      const char first = line.front();
      if (first == ' ' || first == kGraveAccent) {
        step.data_end = true;
        phase_ = Phase::ExpectEnd;
        return step;
      }
      if (!IsUuChar(static_cast<unsigned char>(first))) return Fail(step, DecodeFailure::IllegalCharacter, lines_);
      if (const auto failure = DecodeDataLine(line, out)) return Fail(step, *failure, lines_);
      return step;
    }

    case Phase::ExpectEnd:
      if (line.size() > 2 && line.starts_with("end")) {
        phase_ = Phase::Finished;
        step.done = true;
        return step;
      }
      return Fail(step, DecodeFailure::AbnormalEnd, lines_);

    case Phase::Finished:
      break;
  }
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

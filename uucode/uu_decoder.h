#pragma once
// UU decoder: encoded text in, one line at a time, bytes out. No I/O.
//
// Lines before the first header are skipped, so mail headers and prose may
// come first. A header is a line that starts with "begin " (lower case, one
// blank) or "begin-base64 " and whose mode field is three or four octal
// digits ("begin work tomorrow" is prose); it gives the mode and a file
// name. In a classic text data lines follow, each a length character and
// groups of four characters, up to a line whose first character is a blank
// or a grave accent (length 0), and the line "end". Example: "begin 644
// a.bin", "#86)C", "`", "end" decodes to "abc". In a base64 text the data
// lines are base64 (base64_decoder.h) up to a line that starts with "====":
// "begin-base64 644 a.bin", "YWJj", "====" decodes to "abc" too.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "uucode/base64_decoder.h"
#include "uucode/byte_buffer.h"

namespace uucode {

enum class DecodeFailure : uint8_t {
  NothingToDecode,
  IncompleteHeader,
  BlankLine,
  LineTooShort,
  IllegalCharacter,
  AbnormalEnd,
  IllegalBase64Character,  // base64: a character outside the alphabet, or a misplaced "="
  MissingEndMarker,        // base64: the text ends before "===="
};

enum class TextFormat : uint8_t { Classic, Base64 };

// The message that the program shows for a failure.
std::string_view DecodeFailureMessage(DecodeFailure failure);

// What one line (or the end of the text) did: a set of events and, after a
// failure, which one. Held in one small integer, cheap to return per line.
class DecodeStep {
 public:
  enum Event : uint16_t {
    kHeader = 1,    // the header was accepted: FileName() is set
    kDataLine = 2,  // the line was read as a data line
    kDataEnd = 4,   // it was the zero-length line that ends the data
    kDone = 8,      // the "end" line: the text is complete
  };

  constexpr DecodeStep() = default;
  constexpr explicit DecodeStep(unsigned events) : bits_(static_cast<uint16_t>(events)) {}
  constexpr DecodeStep WithFailure(DecodeFailure failure) const {
    return DecodeStep((bits_ & 0xFFu) | (static_cast<unsigned>(failure) + 1) << 8);
  }

  constexpr bool header() const { return (bits_ & kHeader) != 0; }
  constexpr bool data_line() const { return (bits_ & kDataLine) != 0; }
  constexpr bool data_end() const { return (bits_ & kDataEnd) != 0; }
  constexpr bool done() const { return (bits_ & kDone) != 0; }
  constexpr std::optional<DecodeFailure> failure() const {
    if ((bits_ >> 8) == 0) return std::nullopt;
    return static_cast<DecodeFailure>((bits_ >> 8) - 1);
  }

 private:
  uint16_t bits_ = 0;  // events in the low byte, failure + 1 in the high byte
};

class UuDecoder {
 public:
  // Feeds the next line (without its line end); appends decoded bytes to
  // `out`, also those of a data line before a failure in it. The begin line
  // is taken when the line after it comes, since a begin line that ends the
  // text is "Nothing to decode ?". After a failure or "end", lines are ignored.
  DecodeStep Feed(std::string_view line, ByteBuffer& out) {
    // Nearly every line is a data line: that path is the short one.
    if (phase_ != Phase::Data || format_ != TextFormat::Classic) return FeedOutsideData(line, out);
    ++lines_;
    return FeedData(line, out, false);
  }
  // The end of the text.
  DecodeStep Finish();

  // The name to write the file under (uu_names.h: OutputFileName), once the
  // header is accepted.
  const std::string& FileName() const { return file_name_; }
  // The header's mode field and the text's format, once the header is accepted.
  uint16_t Mode() const { return mode_; }
  TextFormat Format() const { return format_; }
  // The number of the line that a failure names; 0 when no line was read.
  uint64_t FailureLine() const { return failure_line_; }

 private:
  enum class Phase { SeekingBegin, BeginSeen, Data, ExpectEnd, Finished };

  DecodeStep FeedOutsideData(std::string_view line, ByteBuffer& out);
  // Takes the begin line seen before this one as the header; false when
  // it lacks the name or names no file.
  bool TakeHeader();
  // A line read in the data loop; `header` when it is the first one.
  DecodeStep FeedData(std::string_view line, ByteBuffer& out, bool header);
  DecodeStep FeedBase64Data(std::string_view line, ByteBuffer& out, bool header);
  DecodeStep Fail(DecodeStep step, DecodeFailure failure, uint64_t line_number);

  Phase phase_ = Phase::SeekingBegin;
  TextFormat format_ = TextFormat::Classic;
  uint64_t lines_ = 0;
  uint64_t begin_line_number_ = 0;
  uint64_t failure_line_ = 0;
  uint64_t last_base64_line_ = 0;  // the last line that carried base64 characters
  uint16_t mode_ = 0;
  std::string begin_line_;
  std::string file_name_;
  Base64Decoder base64_;
};

}  // namespace uucode

#pragma once
// UU decoder: encoded text in, one line at a time, bytes out. No I/O.
//
// Lines before the first one that starts with "begin " (lower case, one
// blank) are skipped, so mail headers may come first. The begin line gives
// a mode field (read, not used) and a file name; then data lines follow,
// each a length character and groups of four characters, up to a line whose
// first character is a blank or a grave accent (length 0), and the line
// "end". Example: "begin 644 a.bin", "#86)C", "`", "end" decodes to "abc".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace uucode {

enum class DecodeFailure {
  NothingToDecode,
  IncompleteHeader,
  BlankLine,
  LineTooShort,
  IllegalCharacter,
  AbnormalEnd,
};

// The message that the program shows for a failure.
std::string_view DecodeFailureMessage(DecodeFailure failure);

// What one line (or the end of the text) did.
struct DecodeStep {
  bool header = false;     // the header was accepted: FileName() is set
  bool data_line = false;  // the line was read as a data line
  bool data_end = false;   // it was the zero-length line that ends the data
  bool done = false;       // the "end" line: the text is complete
  std::optional<DecodeFailure> failure;
};

class UuDecoder {
 public:
  // Feeds the next line (without its line end); appends decoded bytes to
  // `out`, also those of a data line before a failure in it. The begin line
  // is taken when the line after it comes, since a begin line that ends the
  // text is "Nothing to decode ?". After a failure or "end", lines are ignored.
  DecodeStep Feed(std::string_view line, std::vector<uint8_t>& out);
  // The end of the text.
  DecodeStep Finish();

  // The name part of the header's file name, once the header is accepted.
  const std::string& FileName() const { return file_name_; }
  // The number of the line that a failure names; 0 when no line was read.
  uint64_t FailureLine() const { return failure_line_; }

 private:
  enum class Phase { SeekingBegin, BeginSeen, Data, ExpectEnd, Finished };

  DecodeStep Fail(DecodeStep step, DecodeFailure failure, uint64_t line_number);

  Phase phase_ = Phase::SeekingBegin;
  uint64_t lines_ = 0;
  uint64_t begin_line_number_ = 0;
  uint64_t failure_line_ = 0;
  std::string begin_line_;
  std::string file_name_;
};

}  // namespace uucode

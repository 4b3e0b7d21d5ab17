#pragma once
// Text files: read by lines from an open file, written in full lines through
// an output file (output_file.h): a replacement file, or a stream.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos_errors.h"
#include "platform/dos/dos_files.h"

namespace platform {

class OutputFile;

// Text file read by lines: CR LF or LF alone end a line, a lone CR too;
// byte 26 ends the text. Lines are returned without their line end. A line
// longer than the line limit is cut to it; the rest is skipped as it is
// read, never held, so memory stays bounded whatever the text.
class TextReader {
 public:
  static constexpr size_t kDefaultLineLimit = 65536;

  // Reads an open file from where it stands.
  static TextReader Over(DosFile file);
  // The longest line returned, in bytes (at least 1).
  void SetLineLimit(size_t bytes) { line_limit_ = bytes > 0 ? bytes : 1; }
  // The next line, or nullopt at the end of the text.
  std::optional<std::string> ReadLine(uint16_t* error = nullptr);
  // Reads the text again from its first line (a reader that looks at the
  // whole text before it takes it line by line).
  uint16_t Rewind();
  uint16_t Close() { return file_.Close(); }

 private:
  DosFile file_;
  std::vector<uint8_t> buffer_;
  size_t pos_ = 0, end_ = 0;
  size_t line_limit_ = kDefaultLineLimit;
  bool eof_ = false;
  bool pending_cr_ = false;
};

// Text file written in full lines, buffered, through an OutputFile: a file
// of that name is replaced only when Close succeeds. Line ends are CR LF.
// The first error sticks: later writes do nothing and Close reports it (and
// leaves the old file).
class TextWriter {
 public:
  TextWriter();
  TextWriter(TextWriter&&) noexcept;
  TextWriter& operator=(TextWriter&&) noexcept;
  ~TextWriter();

  // Makes the new file for the exact name that the path gives (the
  // folders found as usual); `checks` as for ReplacementFile.
  static std::optional<TextWriter> Create(std::string_view dos_path, const ReplaceChecks& checks, uint16_t* error);
  // The same, or the stream that the name stands for ("-", /dev/stdout,
  // /dev/null: OutputFile::Open).
  static std::optional<TextWriter> Open(std::string_view dos_path, const ReplaceChecks& checks, uint16_t* error);

  void Write(std::string_view text);
  void WriteLine(std::string_view text);  // text + CR LF
  // Writes what is buffered; returns the first error of the file so far.
  uint16_t Flush();
  // Flushes and replaces the file; returns the first error.
  uint16_t Close();

 private:
  static std::optional<TextWriter> Over(std::optional<OutputFile> file);

  std::unique_ptr<OutputFile> file_;
  std::string buffer_;
  uint16_t error_ = dos_error::kNone;
};

}  // namespace platform

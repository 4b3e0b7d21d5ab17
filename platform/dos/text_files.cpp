/*
 * Splits a DOS file into lines through a 64 KB buffer, and gathers written text in a string that
 * goes out in large pieces. The reader keeps its place in the buffer, an end mark and a note of a
 * CR just seen, so a line or a CR LF pair may straddle two reads. The writer passes its text to an
 * OutputFile and remembers the first error; the file is committed only by Close.
 */
#include "platform/dos/text_files.h"

#include <algorithm>

#include "platform/dos/output_file.h"

namespace platform {

namespace {

void SetError(uint16_t* error, uint16_t value) {
  if (error) *error = value;
}

}  // namespace

TextReader TextReader::Over(DosFile file) {
  TextReader reader;
  reader.file_ = std::move(file);
  reader.buffer_.resize(1 << 16);
  return reader;
}

std::optional<std::string> TextReader::ReadLine(uint16_t* error) {
  SetError(error, dos_error::kNone);
  // After the end or a read error, further calls give nullopt with no error, so the caller must
  // look at the error of the call that first returned nullopt.
  if (eof_) return std::nullopt;
  std::string line;
  bool any = false;  // a character or a line end was seen: there is a line
  for (;;) {
    if (pos_ == end_) {
      uint16_t read_error = dos_error::kNone;
      end_ = file_.Read(buffer_, &read_error);
      pos_ = 0;
      if (read_error != dos_error::kNone) {
        SetError(error, read_error);
        eof_ = true;
        return std::nullopt;
      }
      if (end_ == 0) {
        eof_ = true;
        // A last line without a line end still counts; an empty rest does not.
        if (any) return line;
        return std::nullopt;
      }
    }
    // The CR already returned its line without looking ahead, since the LF may lie in the next
    // block. Here "A\r\nB" gives "A" and "B" with no empty line between.
    if (pending_cr_) {
      pending_cr_ = false;
      if (buffer_[pos_] == '\n') {  // the LF of a CR LF
        ++pos_;
        // The LF may have been the last byte held, so the refill check must run again before the
        // buffer is indexed.
        continue;
      }
    }
    // The ordinary bytes up to the next line end or byte 26, in one piece;
    // what lies past the limit is only passed over.
    const auto begin = buffer_.begin() + static_cast<std::ptrdiff_t>(pos_);
    const auto stop = std::find_if(begin, buffer_.begin() + static_cast<std::ptrdiff_t>(end_),
                                   [](uint8_t b) { return b == '\r' || b == '\n' || b == 0x1A; });
    if (stop != begin) {
      const size_t run = static_cast<size_t>(stop - begin);
      // With a limit of 10, 8 bytes held and a run of 5, room is 2: two bytes are appended, yet
      // all five are passed over.
      const size_t room = line_limit_ > line.size() ? line_limit_ - line.size() : 0;
      line.append(reinterpret_cast<const char*>(&*begin), std::min(run, room));
      pos_ += run;
      any = true;
      continue;
    }
    const char c = static_cast<char>(buffer_[pos_++]);
    if (c == '\x1A') {
      eof_ = true;
      if (any) return line;
      return std::nullopt;
    }
    if (c == '\r') {
      pending_cr_ = true;
      return line;
    }
    return line;  // LF
  }
}

uint16_t TextReader::Rewind() {
  // Dropping the buffered bytes makes the next ReadLine read from the file again.
  pos_ = end_ = 0;
  eof_ = false;
  pending_cr_ = false;
  return file_.Seek(0);
}

// These are defined here because the header only declares OutputFile, and unique_ptr needs the
// complete type to destroy it.
TextWriter::TextWriter() = default;
TextWriter::TextWriter(TextWriter&&) noexcept = default;
TextWriter& TextWriter::operator=(TextWriter&&) noexcept = default;
TextWriter::~TextWriter() = default;

std::optional<TextWriter> TextWriter::Over(std::optional<OutputFile> file) {
  if (!file) return std::nullopt;
  TextWriter writer;
  writer.file_ = std::make_unique<OutputFile>(std::move(*file));
  return writer;
}

std::optional<TextWriter> TextWriter::Create(std::string_view dos_path, const ReplaceChecks& checks, uint16_t* error) {
  return Over(OutputFile::Replacing(dos_path, checks, error));
}

std::optional<TextWriter> TextWriter::Open(std::string_view dos_path, const ReplaceChecks& checks, uint16_t* error) {
  return Over(OutputFile::Open(dos_path, checks, error));
}

void TextWriter::Write(std::string_view text) {
  if (error_ != dos_error::kNone) return;
  buffer_.append(text);
  if (buffer_.size() >= (1 << 16)) Flush();
}

void TextWriter::WriteLine(std::string_view text) {
  Write(text);
  Write("\r\n");
}

uint16_t TextWriter::Flush() {
  // Having no file is an error here only when there is text to write; Close reports it in the
  // empty case too.
  if (error_ == dos_error::kNone && !buffer_.empty()) error_ = file_ ? file_->Write(buffer_) : dos_error::kInvalidHandle;
  buffer_.clear();
  return error_;
}

uint16_t TextWriter::Close() {
  Flush();
  if (!file_) return error_ != dos_error::kNone ? error_ : dos_error::kInvalidHandle;
  if (error_ != dos_error::kNone) {
    file_->Discard();
    return error_;
  }
  return error_ = file_->Commit();
}

}  // namespace platform

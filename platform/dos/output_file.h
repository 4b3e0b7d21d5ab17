#pragma once
// A utility's output and input by the names its user gives: a stream where
// the name stands for one (standard_streams.h), else a file.
//
//   uint16_t error = 0;
//   auto out = platform::OutputFile::Open(name, checks, &error);  // "-" is standard output
//   if (!out) ...;                       // the reason is noted (ReportFailureReason)
//   out->Write(bytes);
//   error = out->Commit();               // a file is replaced only now
//
//   platform::DosFile in = platform::OpenInput(name, &error);     // "-" is standard input
//
// A program whose data may go to standard output asks OutputKindOf before
// it writes anything and, for StandardOutput, calls
// ReserveStandardOutputForData first, so that its text goes to standard
// error.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/dos/dos_files.h"
#include "platform/dos/replacement_file.h"

namespace platform {

enum class OutputKind {
  File,            // replaced as a whole when the write is committed (replacement_file.h)
  StandardOutput,  // "-", or a name of descriptor 1
  Stream,          // another descriptor of the program's, a device or a FIFO
};

// What an output name stands for, without opening anything.
OutputKind OutputKindOf(std::string_view dos_path);

class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(OutputFile&& other) noexcept;
  OutputFile& operator=(OutputFile&& other) noexcept;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();

  // The output that the name stands for: a stream, written from here on
  // (a FIFO waits for its reader), or a new file for the exact name, as
  // ReplacementFile::Create makes it. Neither is ever one of the `checks`'
  // inputs (sharing violation). nullopt with the error, its reason noted.
  static std::optional<OutputFile> Open(std::string_view dos_path, const ReplaceChecks& checks, uint16_t* error);
  // Always a file: a stream's name is refused as ReplacementFile refuses
  // what is no regular file (a file that another program reads by name).
  static std::optional<OutputFile> Replacing(std::string_view dos_path, const ReplaceChecks& checks, uint16_t* error);

  OutputKind Kind() const { return kind_; }
  // Writes all bytes; the first error sticks.
  uint16_t Write(std::span<const uint8_t> bytes);
  uint16_t Write(std::string_view bytes);
  // A file: flushed and renamed over the name. A stream: its bytes are out;
  // a device or FIFO opened by name is closed. Returns the first error.
  uint16_t Commit();
  // A file: removed, the old one stays. A stream: what went out stays out.
  void Discard();

 private:
  void CloseStream();

  OutputKind kind_ = OutputKind::File;
  std::optional<ReplacementFile> file_;
  int fd_ = -1;            // a stream's descriptor
  bool owns_fd_ = false;   // opened here by its name
  uint16_t error_ = dos_error::kNone;
};

// The input that a name stands for: standard input for "-", the descriptor
// for a name of one of the program's own (/dev/stdin, /dev/fd/N), else the
// regular file that the name finds (DosFile::OpenRegular: a FIFO, device or
// folder is refused at once). A descriptor is read from where it stands,
// through a copy: closing the file leaves the program's descriptor open.
DosFile OpenInput(std::string_view dos_path, uint16_t* error);

}  // namespace platform

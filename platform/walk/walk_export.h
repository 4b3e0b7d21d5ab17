#pragma once
// Where the export of a walk goes, as the walk writes it: the output that
// its name stands for (output_file.h): a file, replaced once complete, a
// stream, or "-": standard output. Then the program's console text goes to
// standard error from the start, so that the data on standard output stay
// clean.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos/output_file.h"

namespace platform {

class WalkExport {
 public:
  // Opens the export `name` ("-" for standard output); call it before any
  // console output. Nullopt with the DOS error when it cannot be made.
  static std::optional<WalkExport> Open(std::string_view name, uint16_t* error);

  // Appends `bytes`; they go out in pieces of kPiece. The first error sticks.
  void Write(std::string_view bytes);
  // Writes the rest; a file is renamed over its name. Returns the first
  // error of the whole export.
  uint16_t Finish();

  // Seconds since 1970, for the export's stamp.
  static int64_t UnixTime();

 private:
  static constexpr size_t kPiece = size_t{1} << 16;

  void WriteOut();

  OutputFile out_;
  std::string pending_;
  uint16_t error_ = dos_error::kNone;
};

}  // namespace platform

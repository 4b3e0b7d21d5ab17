#pragma once
// Where v-code's bytes come from and where they go: a named file or
// standard input; a replacement file or standard output. A stream (standard
// input, a FIFO, a device) has no size that can be known beforehand, so no
// progress bar is shown for it.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/dos/dos_files.h"
#include "platform/dos/replacement_file.h"
#include "shared/command_words.h"

namespace uucode {

struct DataInput {
  platform::DosFile file;
  std::string disk_name;        // the name as it is on disk; empty for standard input
  std::optional<uint64_t> size;  // nullopt for a stream
};

// Opens the named file (whatever it stands for, through links; not a
// folder) or, for "-", standard input; nullopt with the error when it
// cannot be opened.
std::optional<DataInput> OpenDataInput(const shared::FileArgument& name, bool standard_input, uint16_t* error);

class DataOutput {
 public:
  explicit DataOutput(platform::ReplacementFile file) : file_(std::move(file)) {}
  explicit DataOutput(platform::DosFile stream) : stream_(std::move(stream)) {}

  uint16_t Write(std::span<const uint8_t> bytes);
  // A file is put in place of the old one; a stream is closed.
  uint16_t Commit();
  // A new file's permission bits (replacement_file.h); a stream has none.
  void SetNewFileMode(uint16_t permission_bits);

 private:
  std::optional<platform::ReplacementFile> file_;
  platform::DosFile stream_;
};

}  // namespace uucode

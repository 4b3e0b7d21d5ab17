#pragma once
// Where v-code's bytes come from and where they go: a named file or
// standard input; a replacement file or standard output. A stream (standard
// input, a FIFO, a device) has no size that can be known beforehand, so no
// progress bar is shown for it.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/dos/dos_files.h"
#include "platform/dos/output_file.h"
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

// A file that is replaced when committed, or standard output.
using DataOutput = platform::OutputFile;

// Standard output for the data: from this call on every screen text
// (banner, echo lines, progress, messages) goes to standard error, so the
// data stay clean; call it before the first screen text.
DataOutput StandardOutputForData();

}  // namespace uucode

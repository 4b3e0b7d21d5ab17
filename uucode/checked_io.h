#pragma once
// File steps of V-CODE. A failed read, write or close in the middle of the
// work is a failure that it does not check itself: the program ends with
// the platform's input/output failure report and the DOS error number.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/dos/dos_files.h"
#include "uucode/data_ends.h"

namespace uucode {

// Files are read and written in blocks of this size: few system calls, and
// small enough that the kernel's copies stay in the processor's cache
// (larger blocks measured slower).
inline constexpr size_t kIoBlockSize = size_t{1} << 16;

size_t ReadOrStop(platform::DosFile& file, std::string_view name, std::span<uint8_t> buffer);
void WriteOrStop(DataOutput& output, std::string_view name, std::span<const uint8_t> bytes);
void WriteOrStop(DataOutput& output, std::string_view name, std::string_view text);
// Puts the written file in place of the old one (or ends the stream).
void CommitOrStop(DataOutput& output, std::string_view name);

}  // namespace uucode

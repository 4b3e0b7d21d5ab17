#pragma once
// File steps of V-CODE whose failure it does not check itself: a failed
// read, write or close in the middle of the work ends the program with the
// platform's input/output failure report and the DOS error number.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/dos_files.h"

namespace uucode {

// Files are read and written in blocks of this size.
inline constexpr size_t kIoBlockSize = size_t{1} << 20;

size_t ReadOrStop(platform::DosFile& file, std::string_view name, std::span<uint8_t> buffer);
void WriteOrStop(platform::DosFile& file, std::string_view name, std::span<const uint8_t> bytes);
void WriteOrStop(platform::DosFile& file, std::string_view name, std::string_view text);
void CloseOrStop(platform::DosFile& file, std::string_view name);

}  // namespace uucode

/*
 * Each call here passes any DOS error to platform::IoFailure with the name it concerns, so callers
 * carry no error path of their own.
 */
#include "uucode/checked_io.h"

#include "platform/dos/io_failure.h"

namespace uucode {

size_t ReadOrStop(platform::DosFile& file, std::string_view name, std::span<uint8_t> buffer) {
  uint16_t error = platform::dos_error::kNone;
  const size_t count = file.Read(buffer, &error);
  if (error != platform::dos_error::kNone) platform::IoFailure(name, error);
  // Callers take 0 as the end of the input; a failed read has already ended the program above.
  return count;
}

void WriteOrStop(DataOutput& output, std::string_view name, std::span<const uint8_t> bytes) {
  // Callers may flush an empty buffer; no write call is made then.
  if (bytes.empty()) return;
  if (const uint16_t error = output.Write(bytes); error != platform::dos_error::kNone) platform::IoFailure(name, error);
}

void WriteOrStop(DataOutput& output, std::string_view name, std::string_view text) {
  WriteOrStop(output, name, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

void CommitOrStop(DataOutput& output, std::string_view name) {
  if (const uint16_t error = output.Commit(); error != platform::dos_error::kNone) platform::IoFailure(name, error);
}

}  // namespace uucode

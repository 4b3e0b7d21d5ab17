#include "uucode/data_ends.h"

#include "platform/dos/file_place.h"
#include "uucode/stream_seam.h"

namespace uucode {

std::optional<DataInput> OpenDataInput(const shared::FileArgument& name, bool standard_input, uint16_t* error) {
  if (standard_input) return DataInput{StandardInputStream(), {}, std::nullopt};
  std::optional<platform::FilePlace> place = platform::FilePlace::Of(name.path, platform::NameRule::Find, error);
  if (!place) return std::nullopt;
  DataInput input{place->OpenForReading(error), place->Name(), std::nullopt};
  if (!input.file.IsOpen()) return std::nullopt;
  // A FIFO, device or socket is a stream: the search marks it "system".
  const std::optional<platform::FileInfo> found =
      platform::FindFile(name.path, platform::attr::kHidden | platform::attr::kSystem);
  if (found && (found->attributes & platform::attr::kSystem) == 0) input.size = input.file.Size();
  return input;
}

uint16_t DataOutput::Write(std::span<const uint8_t> bytes) {
  return file_ ? file_->Write(bytes) : stream_.Write(bytes);
}

uint16_t DataOutput::Commit() { return file_ ? file_->Commit() : stream_.Close(); }

void DataOutput::SetNewFileMode(uint16_t permission_bits) {
  if (file_) file_->SetNewFileMode(permission_bits);
}

}  // namespace uucode

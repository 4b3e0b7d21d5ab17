/*
 * Opens the two ends of the data and settles whether the input's size is known, which decides
 * whether the commands show a progress bar. Open failures of an input go back to the caller, while
 * a failure of standard output ends the program.
 */
#include "uucode/data_ends.h"

#include "platform/dos/file_place.h"
#include "platform/dos/io_failure.h"
#include "platform/dos/standard_streams.h"

namespace uucode {

std::optional<DataInput> OpenDataInput(const shared::FileArgument& name, bool standard_input, uint16_t* error) {
  if (standard_input) {
    DataInput input{platform::OpenInput("-", error), {}, std::nullopt};
    if (!input.file.IsOpen()) return std::nullopt;
    return input;
  }
  std::optional<platform::FilePlace> place = platform::FilePlace::Of(name.path, platform::NameRule::Find, error);
  if (!place) return std::nullopt;
  DataInput input{place->OpenForReading(error), place->Name(), std::nullopt};
  if (!input.file.IsOpen()) return std::nullopt;
  // A FIFO, device or socket is a stream: the search marks it "system".
  const std::optional<platform::FileInfo> found =
      platform::FindFile(name.path, platform::attr::kHidden | platform::attr::kSystem);
  // When the search finds nothing, the size stays unset too, and the input is treated as a stream.
  if (found && (found->attributes & platform::attr::kSystem) == 0) input.size = input.file.Size();
  return input;
}

DataOutput StandardOutputForData() {
  // This comes before the open, so that "-" is opened with standard output already reserved.
  platform::ReserveStandardOutputForData();
  uint16_t error = platform::dos_error::kNone;
  std::optional<DataOutput> output = DataOutput::Open("-", {}, &error);
  if (!output) platform::IoFailure("-", error);
  return std::move(*output);
}

}  // namespace uucode

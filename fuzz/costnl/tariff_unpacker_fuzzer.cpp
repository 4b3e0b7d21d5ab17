// Any bytes as a packed stream must end in one of the unpacker's outcomes;
// the same bytes as a text must come back from packing and unpacking.

#include <cstdlib>

#include "costnl/memory_stream.h"
#include "costnl/tariff_unpacker.h"
#include "tools/tariff_packer/tariff_packer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static auto unpacker = costnl::TariffUnpacker::Create();
  const std::span<const uint8_t> input(data, size);

  costnl::MemorySource stream(input, size % 8 == 0 ? SIZE_MAX : size % 8 + 1);
  costnl::MemorySink ignored;
  unpacker->Unpack(stream, ignored);

  const std::vector<uint8_t> packed = tools::PackTariffText(input);
  costnl::MemorySource packed_source(packed);
  costnl::MemorySink text;
  const costnl::UnpackResult result = unpacker->Unpack(packed_source, text);
  if (result.outcome != costnl::UnpackOutcome::Done || !std::equal(text.Bytes().begin(), text.Bytes().end(), input.begin(), input.end())) {
    std::abort();
  }
  return 0;
}

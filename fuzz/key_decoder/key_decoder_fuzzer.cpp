// Two properties of the key decoder.
// Any bytes: no fault, never more keys than bytes, every key a BIOS stroke,
// at most KeyDecoder::kMaxSequence bytes held at any time, and nothing left
// pending after the timeout.
// Keys typed by a terminal (the table the tests type from), one after
// another as the input's bytes choose them: the decoder gives back exactly
// those keys, in order.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/terminal/key_decoder.h"
#include "tests/support/terminal_keys.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

void AnyBytes(const uint8_t* data, size_t size) {
  platform::KeyDecoder decoder;
  std::vector<platform::KeyStroke> keys;
  for (size_t i = 0; i < size; ++i) {
    decoder.Push(data[i], keys);
    Check(keys.size() <= i + 1);
    Check(decoder.PendingBytes() <= platform::KeyDecoder::kMaxSequence);
  }
  decoder.Timeout(keys);
  Check(!decoder.Pending());
  for (const auto& k : keys) Check(k.bios_key != 0);
}

void TypedKeys(const uint8_t* data, size_t size) {
  constexpr size_t kRows = std::size(platform::testing::kTerminalKeys);
  std::string bytes;
  std::vector<platform::KeyStroke> expected;
  for (size_t i = 0; i < size; ++i) {
    const auto& key = platform::testing::kTerminalKeys[data[i] % kRows];
    bytes += key.bytes;
    expected.push_back({key.bios_key, key.shift_flags});
  }
  Check(platform::DecodeKeys(bytes) == expected);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  AnyBytes(data, size);
  TypedKeys(data, size);
  return 0;
}

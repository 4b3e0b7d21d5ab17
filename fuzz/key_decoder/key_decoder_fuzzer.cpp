// Any byte string decodes without fault; every key is a valid BIOS stroke,
// and after the timeout nothing stays pending.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/terminal/key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::KeyDecoder decoder;
  std::vector<platform::KeyStroke> keys;
  for (size_t i = 0; i < size; ++i) {
    decoder.Push(data[i], keys);
    if (keys.size() > i + 1) std::abort();  // never more keys than bytes
  }
  decoder.Timeout(keys);
  if (decoder.Pending()) std::abort();
  for (const auto& k : keys) {
    if (k.bios_key == 0) std::abort();
  }
  return 0;
}

// The configuration loader on arbitrary files: the size check, the load of
// the record, and its checks. A sealed record must always pass the
// checksum, and the loaded record must be the file's first bytes.

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "cfgtool/config_container.h"

namespace {

// The file under test is named by a path like any other, in a folder of
// the working directory (the smoke run gives each target its own, in memory
// where it can, and removes it).
const std::string& ScratchPath() {
  static const std::string path = [] {
    char pattern[] = "vantorel-loader-fuzz-XXXXXX";
    const char* dir = ::mkdtemp(pattern);
    return dir ? std::string(dir) + "/VANTOREL.CFG" : std::string();
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace cfgtool;
  const std::string& path = ScratchPath();
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return 0;
  const bool written = size == 0 || ::write(fd, data, size) == static_cast<ssize_t>(size);
  ::close(fd);
  if (!written) return 0;

  const bool size_accepted = !CheckConfigVersion(path).has_value();
  if (size_accepted != (size == kConfigRecordSize)) __builtin_trap();

  ConfigRecord record;
  uint16_t close_error = 0;
  const LoadResult loaded = LoadConfig(path, record, &close_error, nullptr);
  if ((loaded == LoadResult::Loaded) != (size >= kConfigRecordSize)) __builtin_trap();
  if (loaded != LoadResult::Loaded) return 0;
  if (std::memcmp(record.bytes.data(), data, kConfigRecordSize) != 0) __builtin_trap();

  const Verification as_read = VerifyConfig(record);
  const bool fingerprint_ok = data[10] == 3 && std::memcmp(data + 11, "QFM", 3) == 0;
  if (as_read.fingerprint_mismatch == fingerprint_ok) __builtin_trap();

  SealConfig(record);
  const Verification sealed = VerifyConfig(record);
  if (record.At(kEncryptedFlagOffset) == 0 ? sealed.fatal.has_value() : sealed.fatal != kEncryptedMessage) {
    __builtin_trap();
  }
  return 0;
}

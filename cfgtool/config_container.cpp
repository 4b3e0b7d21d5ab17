#include "cfgtool/config_container.h"

#include <array>

#include "platform/dos/dos_files.h"
#include "platform/dos/replacement_file.h"

namespace cfgtool {

namespace {

// Entry n is n after eight shift steps, each mixing in the polynomial when the bit shifted out is
// 1. CrcRegister can then take a whole byte per lookup.
constexpr std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();
static_assert(kCrcTable[1] == 0x77073096u);

struct OlderVersion {
  uint64_t size;
  std::string_view version_text;
};

// size   version text of the message
constexpr OlderVersion kOlderVersions[] = {
    {14141, "1.0"},
    {15357, "1.1"},
    {15580, "1.2"},
    {15702, "1.3, 1.4, 1.41"},
};

}  // namespace

uint32_t CrcRegister(std::span<const uint8_t> bytes, uint32_t start) {
  uint32_t reg = start;
  for (uint8_t b : bytes) reg = kCrcTable[(reg ^ b) & 0xFF] ^ (reg >> 8);
  return reg;
}

uint32_t ConfigChecksum(const ConfigRecord& record) {
  // The sum starts behind its own four bytes, so writing it into the record does not change it.
  return CrcRegister(std::span<const uint8_t>(record.bytes).subspan(kChecksumCoverageBegin));
}

void SealConfig(ConfigRecord& record) { record.SetU32(kChecksumOffset, ConfigChecksum(record)); }

// For example, 15357 bytes gives the message for version 1.1, 16777 gives nullopt, and a size in
// neither place gives the "This is not" message.
std::optional<std::string> VersionMessageForSize(uint64_t size) {
  for (const auto& older : kOlderVersions) {
    if (older.size == size) {
      return "This is a Vantorel configuration version " + std::string(older.version_text) + " need a " +
             std::string(kCurrentVersion);
    }
  }
  if (size != kConfigRecordSize) return "This is not a Vantorel configuration version " + std::string(kCurrentVersion);
  return std::nullopt;
}

std::optional<std::string_view> VersionOfSize(uint64_t size) {
  for (const auto& older : kOlderVersions) {
    if (older.size == size) return older.version_text;
  }
  if (size == kConfigRecordSize) return kCurrentVersion.substr(0, kCurrentVersion.find(' '));
  return std::nullopt;
}

std::optional<uint64_t> FoundConfigSize(std::string_view config_name) {
  const auto found = platform::FindFile(config_name, platform::attr::kArchive);
  if (!found) return std::nullopt;
  return found->size;
}

std::optional<std::string> CheckConfigVersion(std::string_view config_name) {
  const std::optional<uint64_t> size = FoundConfigSize(config_name);
  if (!size) return std::nullopt;
  return VersionMessageForSize(*size);
}

LoadResult LoadConfig(std::string_view config_name, ConfigRecord& record, uint16_t* close_error, ConfigFile* file) {
  uint16_t error = platform::dos_error::kNone;
  std::optional<platform::FilePlace> named = platform::FilePlace::Of(config_name, platform::NameRule::Find, &error);
  if (!named) return LoadResult::OpenFailed;
  std::optional<platform::FilePlace> place = named->Followed(&error);
  if (!place) return LoadResult::OpenFailed;
  platform::DosFile opened = place->OpenRegular(&error);
  if (!opened.IsOpen()) return LoadResult::OpenFailed;
  const size_t got = opened.Read(record.bytes, &error);
  const platform::FileIdentity identity = opened.Identity();
  const mode_t mode = opened.Mode();
  const uint16_t closed = opened.Close();
  if (close_error) *close_error = closed;
  if (error != platform::dos_error::kNone || got != kConfigRecordSize) return LoadResult::ReadFailed;
  if (file) *file = ConfigFile{std::move(*place), identity, mode, std::string(config_name)};
  return LoadResult::Loaded;
}

Verification VerifyConfig(const ConfigRecord& record) {
  Verification result;
  result.fingerprint_mismatch = record.CountedStringAt(kFingerprintOffset) != kFingerprint;
  // The flag comes first: when it is set, the checksum is not computed and only the encryption
  // message is given.
  if (record.At(kEncryptedFlagOffset) != 0) {
    result.fatal = kEncryptedMessage;
  } else if (ConfigChecksum(record) != record.U32At(kChecksumOffset)) {
    result.fatal = kChecksumMessage;
  }
  return result;
}

StoreResult StoreConfig(ConfigFile file, ConfigRecord& record) {
  SealConfig(record);
  platform::WriteStage stage = platform::WriteStage::Write;
  platform::ReplaceChecks checks{.must_be = file.identity, .inputs = {}};
  checks.shown_name = std::move(file.name);
  if (platform::ReplaceFileWith(std::move(file.place), checks, record.bytes, &stage) == platform::dos_error::kNone) {
    return StoreResult::Stored;
  }
  return stage == platform::WriteStage::Create ? StoreResult::CreateFailed : StoreResult::WriteFailed;
}

}  // namespace cfgtool

#pragma once
// The configuration file as a container of one record: the version check by
// file size, load, the checks before use (fingerprint, encrypted flag,
// checksum), and the store after an import.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cfgtool/config_record.h"
#include "platform/dos/file_place.h"

namespace cfgtool {

// The CRC register after feeding `bytes` to a register that starts as
// `start`: the reflected CRC-32 (polynomial EDB88320h) without the final
// inversion. "abc" from FFFFFFFFh ends as CADBBE3Dh.
uint32_t CrcRegister(std::span<const uint8_t> bytes, uint32_t start = 0xFFFFFFFF);

// The record checksum: the CRC register over bytes 4..16776.
uint32_t ConfigChecksum(const ConfigRecord& record);

// Puts the checksum of the record at offset 0.
void SealConfig(ConfigRecord& record);

// The fatal message for a configuration file of this size, or nullopt when
// the size is the current version's.
std::optional<std::string> VersionMessageForSize(uint64_t size);

// The version whose configuration files have this size: "1.0", "1.1",
// "1.2", "1.3, 1.4, 1.41" or the current "1.5"; nullopt for any other size.
std::optional<std::string_view> VersionOfSize(uint64_t size);

// The size of a named configuration file as the version check finds it (a
// directory search for normal files); nullopt when it is not found.
std::optional<uint64_t> FoundConfigSize(std::string_view config_name);

// The version check on a named file: nullopt when the size is right or the
// file is not found (its open reports it), else the fatal message.
std::optional<std::string> CheckConfigVersion(std::string_view config_name);

enum class LoadResult { Loaded, OpenFailed, ReadFailed };

// The configuration file as it was read: its place (the file itself, where
// a link of the user's own leads), which file it was, its permissions (the
// privacy that a text made from it keeps) and its name as the user gave it.
struct ConfigFile {
  platform::FilePlace place;
  platform::FileIdentity identity;
  mode_t mode = 0;
  std::string name;
};

// Reads the first 16777 bytes of the file into `record` and tells in
// `file` which file it was. Only a regular file is read (a FIFO or device
// is an open failure), through a link only when it is the user's own. A
// close failure is reported in `close_error` (an input/output failure for
// the caller).
LoadResult LoadConfig(std::string_view config_name, ConfigRecord& record, uint16_t* close_error, ConfigFile* file);

struct Verification {
  bool fingerprint_mismatch = false;  // a warning only
  std::optional<std::string_view> fatal;
};

Verification VerifyConfig(const ConfigRecord& record);

inline constexpr std::string_view kFingerprintWarning = "Finger print mismatch, not a Vantorel configuration";
inline constexpr std::string_view kEncryptedMessage = "Security violation, you cannot export an encrypted configuration";
inline constexpr std::string_view kChecksumMessage = "CRC error in configuration, run VANTOREL to create new";

enum class StoreResult { Stored, CreateFailed, WriteFailed };

// Seals the record and replaces the file that was read with its 16777
// bytes, through a new file renamed over it: on failure the old file stays
// as it was. A name that no longer stands for the file that was read is
// not written (CreateFailed).
StoreResult StoreConfig(ConfigFile file, ConfigRecord& record);

}  // namespace cfgtool

#pragma once
// The configuration record: the whole configuration file, 16777 bytes, no
// header or padding of its own. Numbers are little-endian; a counted string
// of capacity n occupies n + 1 bytes, the length byte first.
//
// Header:
//   offset  width  field
//        0      4  record checksum (CRC register over bytes 4..16776)
//        4      1  encrypted flag (0 = clear)
//        5      5  carried over
//       10      4  fingerprint: counted string "QFM"
//       14    212  version text (counted string) and bytes carried over
//      226  16551  settings

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace cfgtool {

inline constexpr size_t kConfigRecordSize = 16777;

inline constexpr size_t kChecksumOffset = 0;
inline constexpr size_t kEncryptedFlagOffset = 4;
inline constexpr size_t kFingerprintOffset = 10;
inline constexpr size_t kVersionTextOffset = 14;
inline constexpr size_t kSettingsOffset = 226;
inline constexpr size_t kChecksumCoverageBegin = 4;  // up to the end of the record

inline constexpr std::string_view kFingerprint = "QFM";
inline constexpr std::string_view kCurrentVersion = "1.5 ";

struct ConfigRecord {
  std::array<uint8_t, kConfigRecordSize> bytes{};

  uint8_t At(size_t offset) const { return bytes[offset]; }

  uint32_t U32At(size_t offset) const {
    return static_cast<uint32_t>(bytes[offset]) | static_cast<uint32_t>(bytes[offset + 1]) << 8 |
           static_cast<uint32_t>(bytes[offset + 2]) << 16 | static_cast<uint32_t>(bytes[offset + 3]) << 24;
  }

  void SetU32(size_t offset, uint32_t value) {
    for (size_t i = 0; i < 4; ++i) bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
  }

  // The counted string at `offset`: its length byte and that many characters
  // (a length running past the record's end is cut there).
  std::string CountedStringAt(size_t offset) const {
    size_t length = bytes[offset];
    if (offset + 1 + length > kConfigRecordSize) length = kConfigRecordSize - offset - 1;
    return std::string(reinterpret_cast<const char*>(bytes.data()) + offset + 1, length);
  }
};

}  // namespace cfgtool

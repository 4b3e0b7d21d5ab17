#pragma once
// The basis areas of PTTBASIS.DAT and the entered area code.
//
// A record is 34 bytes: 17 signed 16-bit little-endian words, the basis
// area's own code (the number without its leading 0) and 16 local-code slots,
// 0 marking an unused slot. The file is the records back to back.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace costnl {

constexpr size_t kBasisRecordSize = 34;
constexpr size_t kLocalCodeSlots = 16;
constexpr size_t kMaxBasisAreas = 200;

struct BasisArea {
  int16_t area_code = 0;
  std::array<int16_t, kLocalCodeSlots> local_codes{};
};

// The count the dialogue announces: file size / 34, halves rounded up.
uint64_t AnnouncedBasisAreaCount(uint64_t file_size);

enum class BasisTableError {
  ShortRecord,  // the last record has fewer than 34 bytes
  TooMany,      // more than 200 records
};

struct BasisTable {
  std::vector<BasisArea> areas;
  std::optional<BasisTableError> error;
};

// Decodes the records of a whole file. Never reads beyond the bytes given
// and never holds more than 200 records.
BasisTable DecodeBasisAreas(std::span<const uint8_t> file);

// The record whose code equals the entered area code (an unsigned code
// above 32767 matches no signed record code), or nullptr.
const BasisArea* FindBasisArea(std::span<const BasisArea> areas, uint16_t area_code);

// The entered digits as an area code: five digits other than 03242 and 05621
// stand for the group of ten ending in 0; the digits read as a decimal
// number. nullopt when the text is empty, holds a non-digit or exceeds 65535.
std::optional<uint16_t> AreaCodeFromEntry(std::string_view digits);

}  // namespace costnl

/*
 * Decodes records into a table, turns typed digits into an area code and finds the record for it.
 * Decoding stops at the first error but keeps the records before it, so callers must check the
 * error too.
 */
#include "costnl/basis_areas.h"

#include <string>

namespace costnl {

uint64_t AnnouncedBasisAreaCount(uint64_t file_size) {
  // Adding 17 first does the rounding: 50 bytes give 67 / 34 = 1, 51 give 68 / 34 = 2.
  return (file_size + kBasisRecordSize / 2) / kBasisRecordSize;
}

BasisTable DecodeBasisAreas(std::span<const uint8_t> file) {
  BasisTable table;
  auto word = [&](size_t at) { return static_cast<int16_t>(file[at] | (file[at + 1] << 8)); };
  for (size_t at = 0; at < file.size(); at += kBasisRecordSize) {
    if (file.size() - at < kBasisRecordSize) {
      table.error = BasisTableError::ShortRecord;
      break;
    }
    // Tested only when another full record follows, so exactly 200 records pass.
    if (table.areas.size() == kMaxBasisAreas) {
      table.error = BasisTableError::TooMany;
      break;
    }
    BasisArea& area = table.areas.emplace_back();
    area.area_code = word(at);
    for (size_t slot = 0; slot < kLocalCodeSlots; ++slot) area.local_codes[slot] = word(at + 2 + 2 * slot);
  }
  return table;
}

const BasisArea* FindBasisArea(std::span<const BasisArea> areas, uint16_t area_code) {
  for (const BasisArea& area : areas) {
    // Without the sign test, -1 would convert to 65535 and match that entry.
    if (area.area_code >= 0 && static_cast<uint16_t>(area.area_code) == area_code) return &area;
  }
  return nullptr;
}

std::optional<uint16_t> AreaCodeFromEntry(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  std::string text(digits);
  // 05623 becomes 05620 and yields 5620, while 05621 yields 5621.
  if (text.size() == 5 && text != "03242" && text != "05621") text[4] = '0';
  uint32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<uint32_t>(c - '0');
    // Checking after each digit keeps long input from overflowing value.
    if (value > 0xFFFF) return std::nullopt;
  }
  return static_cast<uint16_t>(value);
}

}  // namespace costnl

// Any bytes as PTTBASIS.DAT: the records decoded are exactly the file's
// whole 34-byte records, at most 200 of them, word by word as stored; a
// short last record or a 201st is reported, never read; the lookup finds
// the first record with the entered code, as a plain search would.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "costnl/basis_areas.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

int16_t WordAt(std::span<const uint8_t> file, size_t at) { return static_cast<int16_t>(file[at] | (file[at + 1] << 8)); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const auto code = static_cast<uint16_t>(data[0] | (data[1] << 8));
  const std::span<const uint8_t> file(data + 2, size - 2);

  const costnl::BasisTable table = costnl::DecodeBasisAreas(file);
  const size_t whole = file.size() / costnl::kBasisRecordSize;
  Check(table.areas.size() == std::min(whole, costnl::kMaxBasisAreas));
  if (whole > costnl::kMaxBasisAreas) {
    Check(table.error == costnl::BasisTableError::TooMany);
  } else if (file.size() % costnl::kBasisRecordSize != 0) {
    Check(table.error == costnl::BasisTableError::ShortRecord);
  } else {
    Check(!table.error.has_value());
  }
  for (size_t i = 0; i < table.areas.size(); ++i) {
    const size_t at = i * costnl::kBasisRecordSize;
    Check(table.areas[i].area_code == WordAt(file, at));
    for (size_t slot = 0; slot < costnl::kLocalCodeSlots; ++slot) {
      Check(table.areas[i].local_codes[slot] == WordAt(file, at + 2 + 2 * slot));
    }
  }

  const costnl::BasisArea* found = costnl::FindBasisArea(table.areas, code);
  const costnl::BasisArea* first = nullptr;
  for (const auto& area : table.areas) {
    if (area.area_code >= 0 && static_cast<uint16_t>(area.area_code) == code) {
      first = &area;
      break;
    }
  }
  Check(found == first);
  return 0;
}

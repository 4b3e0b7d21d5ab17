#pragma once
// The readable source of PTTBASIS.DAT (data/pttbasis.txt) and its records.
//
// One basis area a line: "0570 : 0570 0571 0575   # Deventer". Codes are
// written as dialled. The basis area's record code is the dialled digits as
// a number (0570 gives 570, what the dialogue makes of the entry 0570); each
// local code becomes the value whose cost-file prefix is exactly the dialled
// code (020 gives 20, 0570 gives 5700, 05620 gives 562, 05621 gives 5621).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "costnl/basis_areas.h"

namespace tools {

struct BasisSourceResult {
  std::vector<costnl::BasisArea> areas;
  std::string error;  // "line 12: ..." when the source is not valid
};

BasisSourceResult ParseBasisSource(std::string_view text);

// The local-code value whose prefix is the dialled code, if there is one.
std::optional<int16_t> LocalCodeFor(std::string_view dialled);

std::vector<uint8_t> EncodeBasisAreas(std::span<const costnl::BasisArea> areas);

}  // namespace tools

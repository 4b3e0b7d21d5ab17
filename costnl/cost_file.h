#pragma once
// The lines of the cost file VANCSTNL.CST, as code page 437 text without
// their line ends.
//
// Tariff line columns: prefix from column 1 padded to 13 (some local
// prefixes to 12), days Monday..Sunday from 14 ("x" applies, "." not), the
// time period from 22, seconds per unit from 34 left-aligned in 11, the
// start value from 45:
//   "020          xxxxx.. 08:00-18:00 150        15"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "costnl/basis_areas.h"

namespace costnl {

constexpr std::string_view kCostFileName = "VANCSTNL.CST";

// "0" and the code, with " - 0<code/10>9" when the code is at least 100 and
// divisible by 10: 5620 gives "05620 - 05629", 20 gives "020".
std::string AreaCodeWithRange(uint16_t area_code);

// Lines 1 to 15: the comment header down to the column rule.
std::vector<std::string> CostFileHeader(uint16_t area_code);

// The comment written in place of the foreign part when BUITELND.DAT is missing.
std::vector<std::string> ForeignTariffsMissingLines();

// The prefix of a local code padded to its column: 20 "020" + 10 blanks,
// 5620 "0562" + 9, 562 "05620" + 8, 5621 "05621" + 8.
std::string LocalPrefix(int16_t local_code);

// The comment block and three lines per used slot of the basis area.
std::vector<std::string> LocalSection(const BasisArea& area, uint16_t area_code);

// The comment block, the national lines and the catch-all lines.
std::vector<std::string> NationalSection();

}  // namespace costnl

/*
 * Checks the text of the cost file piece by piece: the dialling prefix of a code, the area code as
 * shown to the reader, the header and the section of local numbers. Expected strings are compared
 * exactly, so blanks count as well. The last test brings the prefixes together with the tariff
 * lines they start.
 */
#include "costnl/cost_file.h"

#include <gtest/gtest.h>

namespace costnl {
namespace {

// A code that stands for a group of ten loses its final zero, so 570 gives 057 and 5620 gives
// 0562, while 20 and 5621 are written whole behind a 0. 562 is a case of its own and comes out as
// 05620.
TEST(CostFile, LocalPrefixesFollowTheValueOfTheCode) {
  const struct {
    int16_t code;
    const char* prefix;
  } cases[] = {
      {20, "020          "},   {99, "099          "},  {100, "010         "},
      {562, "05620        "},  {570, "057         "},  {999, "0999        "},
      {5620, "0562         "}, {5621, "05621        "}, {-5, "0-5          "},
  };
  for (const auto& c : cases) EXPECT_EQ(LocalPrefix(c.code), c.prefix) << c.code;
}

TEST(CostFile, AreaCodeShowsTheGroupOfTenWhereItStandsForOne) {
  const struct {
    uint16_t code;
    const char* text;
  } cases[] = {{20, "020"}, {99, "099"}, {100, "0100 - 0109"}, {570, "0570 - 0579"}, {5620, "05620 - 05629"}, {5621, "05621"}, {3242, "03242"}};
  for (const auto& c : cases) EXPECT_EQ(AreaCodeWithRange(c.code), c.text) << c.code;
}

TEST(CostFile, HeaderHasItsFixedColumns) {
  const std::vector<std::string> header = CostFileHeader(5620);
  ASSERT_EQ(header.size(), 15u);
  EXPECT_EQ(header[1], "%          -=> VANTOREL COST FILE VOOR NEDERLAND <=-");
  EXPECT_EQ(header[5].substr(0, 2), "% ");
  EXPECT_EQ(header[8], "%             tarieven, daar er afrondingen gemaakt moesten worden.");
  EXPECT_EQ(header[10], "% Basisgebied : 05620 - 05629");
  EXPECT_EQ(header[12], "%\t     Days/DT Time-period Units/  Add");
  EXPECT_EQ(header[14], "%\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4| |\xC4\xC4\xC4\xC4\xC4| |\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4| |\xC4\xC4\xC4\xC4| |\xC4\xC4\xC4\xC4|");
}

TEST(CostFile, LocalSectionSkipsEmptySlotsAndKeepsSlotOrder) {
  BasisArea area;
  area.area_code = 20;
  area.local_codes = {20, 0, 0, 5621};  // the slot after an empty one still counts
  // Set after the list assignment, which zeroes the slots it does not name and would wipe this
  // one.
  area.local_codes[15] = 570;
  const std::vector<std::string> lines = LocalSection(area, 20);
  // Four heading lines, then three tariff lines for each of the codes 20, 5621 and 570.
  const std::vector<std::string> expected{
      "",
      "%",
      "% Lokale nummers voor basisgebied 020",
      "%",
      "020          xxxxx.. 08:00-18:00 150        15",
      "020          xxxxx.. 18:00-08:00 300        15",
      "020          .....xx 00:00-24:00 300        15",
      "05621        xxxxx.. 08:00-18:00 150        15",
      "05621        xxxxx.. 18:00-08:00 300        15",
      "05621        .....xx 00:00-24:00 300        15",
      "057         xxxxx.. 08:00-18:00 150        15",
      "057         xxxxx.. 18:00-08:00 300        15",
      "057         .....xx 00:00-24:00 300        15",
  };
  EXPECT_EQ(lines, expected);
}

}  // namespace
}  // namespace costnl

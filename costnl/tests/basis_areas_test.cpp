/*
 * Checks how basis area records are counted, decoded and searched, and how a typed entry becomes
 * an area code. Record builds the raw bytes of one record, which the decoding test joins into
 * whole files held in memory. The other tests use plain numbers, strings or areas filled in by
 * hand.
 */
#include "costnl/basis_areas.h"

#include <gtest/gtest.h>

namespace costnl {
namespace {

// Lays out the code and then the local codes as 16-bit words, low byte first; slots not given stay
// zero. More than 16 local codes would write past the record.
std::vector<uint8_t> Record(int16_t code, std::initializer_list<int16_t> locals) {
  std::vector<uint8_t> bytes(kBasisRecordSize, 0);
  auto put = [&](size_t at, int16_t v) {
    bytes[at] = static_cast<uint8_t>(v & 0xFF);
    bytes[at + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
  };
  put(0, code);
  size_t slot = 0;
  for (int16_t v : locals) put(2 + 2 * slot++, v);
  return bytes;
}

TEST(BasisAreas, AnnouncedCountRoundsHalvesUp) {
  const struct {
    // With 34 bytes to a record, 17 is exactly half and counts as 1 while 16 gives 0; likewise
    // 4369 is 128.5 records and gives 129.
    uint64_t size, count;
  } cases[] = {{0, 0}, {16, 0}, {17, 1}, {34, 1}, {4352, 128}, {4353, 128}, {4369, 129}};
  for (const auto& c : cases) EXPECT_EQ(AnnouncedBasisAreaCount(c.size), c.count) << c.size;
}

TEST(BasisAreas, DecodesRecordsAndStopsAtAShortOrSurplusRecord) {
  std::vector<uint8_t> file = Record(20, {20, 0, 23});
  const std::vector<uint8_t> second = Record(-3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
  file.insert(file.end(), second.begin(), second.end());

  BasisTable table = DecodeBasisAreas(file);
  ASSERT_FALSE(table.error);
  ASSERT_EQ(table.areas.size(), 2u);
  EXPECT_EQ(table.areas[0].area_code, 20);
  EXPECT_EQ(table.areas[0].local_codes[2], 23);
  EXPECT_EQ(table.areas[1].area_code, -3);
  EXPECT_EQ(table.areas[1].local_codes[15], 16);

  // One stray byte makes a short record, yet the two whole records before it are still returned
  // along with the error.
  file.push_back(7);
  table = DecodeBasisAreas(file);
  EXPECT_EQ(table.error, BasisTableError::ShortRecord);
  EXPECT_EQ(table.areas.size(), 2u);

  std::vector<uint8_t> many;
  for (int i = 0; i < 201; ++i) {
    const std::vector<uint8_t> r = Record(static_cast<int16_t>(i + 1), {});
    many.insert(many.end(), r.begin(), r.end());
  }
  table = DecodeBasisAreas(many);
  EXPECT_EQ(table.error, BasisTableError::TooMany);
  EXPECT_EQ(table.areas.size(), kMaxBasisAreas);
  // Exactly 200 records are still accepted; the 201st is what raises the error.
  many.resize(200 * kBasisRecordSize);
  EXPECT_FALSE(DecodeBasisAreas(many).error);
}

TEST(BasisAreas, FindsTheFirstRecordWithTheCodeAsANumber) {
  std::vector<BasisArea> areas(3);
  areas[0].area_code = 570;
  areas[1].area_code = -1;  // 65535 as unsigned: must not match an entry of 65535
  areas[2].area_code = 570;
  EXPECT_EQ(FindBasisArea(areas, 570), &areas[0]);
  EXPECT_EQ(FindBasisArea(areas, 65535), nullptr);
  EXPECT_EQ(FindBasisArea(areas, 20), nullptr);
  EXPECT_EQ(FindBasisArea({}, 20), nullptr);
}

// 5623 is cut to its ten, 5620, whereas 5621 and 3242 keep their last digit. The cut comes before
// the range check: 65539 becomes 65530 and fits 16 bits, but 66666 becomes 66660 and does not.
TEST(BasisAreas, EntryBecomesTheAreaCode) {
  const struct {
    const char* entry;
    std::optional<uint16_t> code;
  } cases[] = {
      {"020", 20},     {"0570", 570},          {"05623", 5620},  {"05621", 5621}, {"03242", 3242},
      {"03249", 3240}, {"00000", 0},           {"65535", 65530}, {"65539", 65530}, {"7", 7},
      {"66666", std::nullopt}, {"", std::nullopt}, {"12a", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(AreaCodeFromEntry(c.entry), c.code) << c.entry;
}

}  // namespace
}  // namespace costnl

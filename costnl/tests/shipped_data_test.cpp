// The shipped data files are what their readable sources make, and they
// hold what the generator expects.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "costnl/memory_stream.h"
#include "costnl/tariff_unpacker.h"
#include "tools/basis_table/basis_source.h"
#include "tools/tariff_packer/tariff_packer.h"

namespace {

// The function returns a value, so it can't use ASSERT. A file that won't open is reported and
// then reads as an empty vector, because an iterator on a failed stream equals the end iterator.
// Binary mode keeps the CR LF pairs that later tests check.
std::vector<uint8_t> ReadFile(const std::string& relative) {
  std::ifstream in(std::string(VANTOREL_SOURCE_DIR) + "/" + relative, std::ios::binary);
  EXPECT_TRUE(in) << relative;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ShippedData, BasisTableIsBuiltFromItsSource) {
  const std::vector<uint8_t> source = ReadFile("data/pttbasis.txt");
  const tools::BasisSourceResult parsed = tools::ParseBasisSource(std::string(source.begin(), source.end()));
  ASSERT_EQ(parsed.error, "");
  // Both sides are compared byte for byte, so an edit to the text source needs a newly built table
  // as well.
  EXPECT_EQ(tools::EncodeBasisAreas(parsed.areas), ReadFile("data/PTTBASIS.DAT"));

  const costnl::BasisTable table = costnl::DecodeBasisAreas(ReadFile("data/PTTBASIS.DAT"));
  ASSERT_FALSE(table.error);
  EXPECT_GT(table.areas.size(), 100u);
  // The lookup result is compared by address, not by content: two records with the same area code
  // would get the same pointer, so one of them would fail here. Code 20 is looked up as "020".
  for (const costnl::BasisArea& area : table.areas) {
    // The dialogue finds each basis area by its dialled code, and the own
    // area is a local call.
    const std::string dialled = "0" + std::to_string(area.area_code);
    EXPECT_EQ(costnl::FindBasisArea(table.areas, *costnl::AreaCodeFromEntry(dialled)), &area) << dialled;
    EXPECT_EQ(*tools::LocalCodeFor(dialled), area.local_codes[0]) << dialled;
  }
}

TEST(ShippedData, ForeignTariffsArePackedFromTheirSource) {
  const std::vector<uint8_t> text = ReadFile("data/buitelnd.txt");
  const std::vector<uint8_t> packed = ReadFile("data/BUITELND.DAT");
  // This pins the packer's exact choices, not just a text that unpacks again; a packer that finds
  // other matches needs a new BUITELND.DAT.
  EXPECT_EQ(tools::PackTariffText(text), packed);

  auto unpacker = costnl::TariffUnpacker::Create();
  costnl::MemorySource source(packed);
  costnl::MemorySink sink;
  ASSERT_EQ(unpacker->Unpack(source, sink).outcome, costnl::UnpackOutcome::Done);
  EXPECT_EQ(sink.Bytes(), text);
}

// "0032         xxxxx.. 08:00-20:00 20         15": prefix in 13 columns,
// days from 14, time period from 22, seconds from 34, start value from 45.
bool IsForeignTariffLine(const std::string& line) {
  // Tests the half-open range [from, to) with no bounds check of its own. If a blank is missing,
  // find gives npos, but a digit run then ends at the string's terminating null at the latest and
  // returns false.
  auto all = [&](size_t from, size_t to, auto ok) {
    for (size_t i = from; i < to; ++i) {
      if (!ok(line[i])) return false;
    }
    return true;
  };
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  auto digit_or_blank = [&](char c) { return digit(c) || c == ' '; };
  const size_t prefix_end = line.find(' ');
  const size_t seconds_end = line.find(' ', 33);
  return line.size() == 46 && line.starts_with("00") && all(2, prefix_end, digit) &&
         all(prefix_end, 13, [](char c) { return c == ' '; }) &&
         all(13, 20, [](char c) { return c == 'x' || c == '.'; }) && line[20] == ' ' &&
         all(21, 23, digit) && line[23] == ':' && all(24, 26, digit) && line[26] == '-' && all(27, 29, digit) &&
         line[29] == ':' && all(30, 32, digit) && line[32] == ' ' && seconds_end > 33 && all(33, seconds_end, digit) &&
         all(seconds_end, 44, digit_or_blank) && line.substr(44) == "15";
}

TEST(ShippedData, ForeignLinesAreCommentsOrTariffLinesInTheirColumns) {
  const std::vector<uint8_t> bytes = ReadFile("data/buitelnd.txt");
  std::istringstream lines(std::string(bytes.begin(), bytes.end()));
  std::string line;
  int tariffs = 0;
  while (std::getline(lines, line)) {
    ASSERT_FALSE(line.empty());
    ASSERT_EQ(line.back(), '\r') << "CR LF line ends";
    // getline took the LF, so the CR goes here. A line of CR LF alone is now empty; its line[0]
    // reads as the null character, so it counts as a tariff line and fails the column check.
    line.pop_back();
    if (line[0] == '%') continue;
    ++tariffs;
    EXPECT_TRUE(IsForeignTariffLine(line)) << line;
  }
  EXPECT_GT(tariffs, 100);
  // The checker is itself checked. The rejected samples also have 46 characters, so the length
  // test can't be what rejects them: one is shifted a column left, one has a y among the days, and
  // one has " 5" where "15" belongs.
  EXPECT_TRUE(IsForeignTariffLine("0032         xxxxx.. 08:00-20:00 20         15"));
  EXPECT_FALSE(IsForeignTariffLine("0032        xxxxx.. 08:00-20:00 20         15 "));
  EXPECT_FALSE(IsForeignTariffLine("0032         xxxxx.y 08:00-20:00 20         15"));
  EXPECT_FALSE(IsForeignTariffLine("0032         xxxxx.. 08:00-20:00 20          5"));
}

// A code's value is more than the dialled number without its 0: 0570 gives 5700, while 05620 gives
// 562. Anything that compares local codes has to go through this mapping.
TEST(BasisSource, LocalCodesTakeTheValueOfTheirPrefix) {
  const struct {
    const char* dialled;
    std::optional<int16_t> value;
  } cases[] = {
      {"020", 20},   {"0570", 5700}, {"0999", 999}, {"05620", 562},         {"05621", 5621},
      {"010", 10},   {"00", std::nullopt}, {"123", std::nullopt}, {"05700", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(tools::LocalCodeFor(c.dialled), c.value) << c.dialled;
}

// The messages are compared in full. Comment and blank lines count towards the reported position,
// as the third case shows, and the last case lists 17 codes, one more than a record takes.
TEST(BasisSource, RejectsWhatTheTableCannotHold) {
  const struct {
    const char* source;
    const char* error;
  } cases[] = {
      {"020 : 020 075\n0570 0571\n", "line 2: \":\" expected after 0570"},
      {"# comment\n\n020 : 02x\n", "line 3: no cost-file prefix for 02x"},
      {"099999 : 020\n", "line 1: bad area code 099999"},
      {"020 : 010 013 015 020 023 024 026 030 033 035 036 038 040 043 045 046 050\n", "line 1: more than 16 local codes"},
  };
  for (const auto& c : cases) EXPECT_EQ(tools::ParseBasisSource(c.source).error, c.error) << c.source;
}

}  // namespace

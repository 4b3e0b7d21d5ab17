// The shipped data files are what their readable sources make, and they
// hold what the generator expects.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

#include "costnl/memory_stream.h"
#include "costnl/tariff_unpacker.h"
#include "tools/basis_table/basis_source.h"
#include "tools/tariff_packer/tariff_packer.h"

namespace {

std::vector<uint8_t> ReadFile(const std::string& relative) {
  std::ifstream in(std::string(VANTOREL_SOURCE_DIR) + "/" + relative, std::ios::binary);
  EXPECT_TRUE(in) << relative;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ShippedData, BasisTableIsBuiltFromItsSource) {
  const std::vector<uint8_t> source = ReadFile("data/pttbasis.txt");
  const tools::BasisSourceResult parsed = tools::ParseBasisSource(std::string(source.begin(), source.end()));
  ASSERT_EQ(parsed.error, "");
  EXPECT_EQ(tools::EncodeBasisAreas(parsed.areas), ReadFile("data/PTTBASIS.DAT"));

  const costnl::BasisTable table = costnl::DecodeBasisAreas(ReadFile("data/PTTBASIS.DAT"));
  ASSERT_FALSE(table.error);
  EXPECT_GT(table.areas.size(), 100u);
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
  EXPECT_EQ(tools::PackTariffText(text), packed);

  auto unpacker = costnl::TariffUnpacker::Create();
  costnl::MemorySource source(packed);
  costnl::MemorySink sink;
  ASSERT_EQ(unpacker->Unpack(source, sink).outcome, costnl::UnpackOutcome::Done);
  EXPECT_EQ(sink.Bytes(), text);
}

TEST(ShippedData, ForeignLinesAreCommentsOrTariffLinesInTheirColumns) {
  const std::vector<uint8_t> bytes = ReadFile("data/buitelnd.txt");
  std::istringstream lines(std::string(bytes.begin(), bytes.end()));
  const std::regex tariff_line(R"(00[0-9]* *[x.]{7} [0-2][0-9]:[0-5][0-9]-[0-2][0-9]:[0-5][0-9] [0-9]+ *15)");
  std::string line;
  int tariffs = 0;
  while (std::getline(lines, line)) {
    ASSERT_FALSE(line.empty());
    ASSERT_EQ(line.back(), '\r') << "CR LF line ends";
    line.pop_back();
    if (line[0] == '%') continue;
    ++tariffs;
    EXPECT_TRUE(std::regex_match(line, tariff_line)) << line;
    EXPECT_EQ(line.find_first_of("x.", 0), 13u) << line;
    EXPECT_EQ(line.substr(44), "15") << line;
  }
  EXPECT_GT(tariffs, 100);
}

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

#include "costnl/cost_file.h"

#include <array>

namespace costnl {

namespace {

constexpr char kHorizontalLine = '\xC4';  // code page 437 character 196

// "0" and a number: how every area code and prefix is printed.
std::string WithTrunkZero(int number) {
  std::string text(1, '0');
  text += std::to_string(number);
  return text;
}

// "%" and a horizontal line over each column of a tariff line, the columns
// parted by "| |".
std::string ColumnRule() {
  constexpr std::array<size_t, 5> kColumnWidths{10, 5, 9, 4, 4};
  std::string rule = "%";
  for (size_t i = 0; i < kColumnWidths.size(); ++i) {
    if (i != 0) rule += "| |";
    rule.append(kColumnWidths[i], kHorizontalLine);
  }
  return rule += '|';
}

// Tail of a tariff line from the days column on, with the tariffs of local calls.
constexpr std::array<std::string_view, 3> kLocalTails{
    "xxxxx.. 08:00-18:00 150        15",
    "xxxxx.. 18:00-08:00 300        15",
    ".....xx 00:00-24:00 300        15",
};

}  // namespace

std::string AreaCodeWithRange(uint16_t area_code) {
  std::string text = WithTrunkZero(area_code);
  if (area_code >= 100 && area_code % 10 == 0) {
    text += " - ";
    text += WithTrunkZero(area_code / 10);
    text += '9';
  }
  return text;
}

std::vector<std::string> CostFileHeader(uint16_t area_code) {
  return {
      "%",
      "%          -=> VANTOREL COST FILE VOOR NEDERLAND <=-",
      "%",
      "% Gemaakt door : VanCostNL v2.00",
      "%",
      "% Buitenlandse tarieven: eigen samenstelling van het Vantorel-project",
      "%",
      "% Opmerking : De buitelandse tarieven kloppen niet met de werkelijke",
      "%             tarieven, daar er afrondingen gemaakt moesten worden.",
      "%",
      std::string("% Basisgebied : ").append(AreaCodeWithRange(area_code)),
      "%",
      "%\t     Days/DT Time-period Units/  Add",
      "%   Number   MTWTFSS Start-Stop  seconds Start",
      ColumnRule(),
  };
}

std::vector<std::string> ForeignTariffsMissingLines() {
  return {"", "% -=> De buitelandse nummmers zijn niet opgenomen!"};
}

std::string LocalPrefix(int16_t n) {
  // Value of n                          printed after "0"   then
  // >= 100 and divisible by 10          n / 10              9 blanks
  // <= 99                               n                   10 blanks
  // 100 .. 998, not divisible by 10     n                   "0" + 8 blanks
  // >= 999, not divisible by 10         n                   8 blanks
  if (n >= 100 && n % 10 == 0) return WithTrunkZero(n / 10).append(9, ' ');
  if (n <= 99) return WithTrunkZero(n).append(10, ' ');
  if (n <= 998) return WithTrunkZero(n).append(1, '0').append(8, ' ');
  return WithTrunkZero(n).append(8, ' ');
}

std::vector<std::string> LocalSection(const BasisArea& area, uint16_t area_code) {
  std::vector<std::string> lines{
      "", "%", std::string("% Lokale nummers voor basisgebied ").append(AreaCodeWithRange(area_code)), "%"};
  for (int16_t code : area.local_codes) {
    if (code == 0) continue;
    const std::string prefix = LocalPrefix(code);
    for (std::string_view tail : kLocalTails) lines.push_back(std::string(prefix).append(tail));
  }
  return lines;
}

std::vector<std::string> NationalSection() {
  return {
      "",
      "%",
      "% Niet-lokale nummers & nummers binnen eigen netnummer",
      "%",
      "0            xxxxx.. 08:00-18:00 47         15",
      "0            xxxxx.. 18:00-08:00 94         15",
      "0            .....xx 00:00-24:00 94         15",
      "ALL          xxxxx.. 08:00-18:00 150        15",
      "ALL          xxxxx.. 18:00-08:00 300        15",
      "ALL          .....xx 00:00-24:00 300        15",
  };
}

}  // namespace costnl

/*
 * Turns the readable list of basis areas into fixed-size binary records. ParseBasisSource reads
 * the text line by line and stops at the first bad one; it gets each local code from LocalCodeFor,
 * which tries values against costnl::LocalPrefix instead of repeating the prefix rules.
 * EncodeBasisAreas then writes the areas in source order. A caller must look at the error before
 * using the areas.
 */
#include "tools/basis_table/basis_source.h"

#include <sstream>

#include "costnl/cost_file.h"

namespace tools {

namespace {

// Takes 3 to 5 digits starting with 0, so the value is at most 9999 and the leading zero is lost:
// 020 gives 20.
std::optional<uint32_t> DialledNumber(std::string_view dialled) {
  if (dialled.size() < 3 || dialled.size() > 5 || dialled[0] != '0') return std::nullopt;
  uint32_t value = 0;
  for (char c : dialled) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<uint32_t>(c - '0');
  }
  return value;
}

std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

}  // namespace

std::optional<int16_t> LocalCodeFor(std::string_view dialled) {
  const std::optional<uint32_t> value = DialledNumber(dialled);
  if (!value) return std::nullopt;
  // The prefix rules print the number, the number / 10, or the number and a
  // "0": one of these candidates gives back the dialled code.
  for (uint32_t candidate : {*value, *value * 10, *value / 10}) {
    // The candidate must fit an int16_t before the cast: 05620 tries 5620, then 56200, which is
    // skipped here, then 562.
    if (candidate == 0 || candidate > 32767) continue;
    const auto code = static_cast<int16_t>(candidate);
    if (TrimRight(costnl::LocalPrefix(code)) == dialled) return code;
  }
  return std::nullopt;
}

BasisSourceResult ParseBasisSource(std::string_view text) {
  BasisSourceResult result;
  std::istringstream lines{std::string(text)};
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    // Returns a copy of the result with the areas read so far, so only the error text marks a bad
    // source.
    auto fail = [&](const std::string& why) {
      result.error = "line " + std::to_string(number) + ": " + why;
      return result;
    };
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::string code, colon, local;
    if (!(words >> code)) continue;
    const std::optional<uint32_t> own = DialledNumber(code);
    if (!own || *own > 32767) return fail("bad area code " + code);
    // The colon must stand between blanks: "0570:0571" is read as one word and refused above as an
    // area code.
    if (!(words >> colon) || colon != ":") return fail("\":\" expected after " + code);
    if (result.areas.size() == costnl::kMaxBasisAreas) return fail("more than 200 basis areas");
    costnl::BasisArea& area = result.areas.emplace_back();
    area.area_code = static_cast<int16_t>(*own);
    size_t slot = 0;
    while (words >> local) {
      const std::optional<int16_t> value = LocalCodeFor(local);
      if (!value) return fail("no cost-file prefix for " + local);
      if (slot == costnl::kLocalCodeSlots) return fail("more than 16 local codes");
      area.local_codes[slot++] = *value;
    }
  }
  return result;
}

std::vector<uint8_t> EncodeBasisAreas(std::span<const costnl::BasisArea> areas) {
  std::vector<uint8_t> bytes;
  bytes.reserve(areas.size() * costnl::kBasisRecordSize);
  auto put = [&](int16_t value) {
    // Low byte first on any host: 5700 (1644h) becomes 44h 16h.
    const auto word = static_cast<uint16_t>(value);
    bytes.push_back(static_cast<uint8_t>(word & 0xFF));
    bytes.push_back(static_cast<uint8_t>(word >> 8));
  };
  for (const costnl::BasisArea& area : areas) {
    put(area.area_code);
    for (int16_t local : area.local_codes) put(local);
  }
  return bytes;
}

}  // namespace tools

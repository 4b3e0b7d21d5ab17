#pragma once
// A plain encoding of one data line straight from the group formula, for
// checking the codec's fast paths: bytes x y z give x div 4,
// (x mod 4) * 16 + y div 16, (y mod 16) * 4 + z div 64 and z mod 64, each
// written as value + 32 but 0 as "`"; a short last group is padded with
// zero bytes.

#include <cstdint>
#include <string>
#include <vector>

namespace uucode::testing_support {

inline char ReferenceUuChar(unsigned v) { return v == 0 ? '`' : static_cast<char>(v + 32); }

inline std::string ReferenceDataLine(const std::vector<uint8_t>& bytes) {
  std::string line(1, ReferenceUuChar(static_cast<unsigned>(bytes.size())));
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const unsigned x = bytes[i];
    const unsigned y = i + 1 < bytes.size() ? bytes[i + 1] : 0;
    const unsigned z = i + 2 < bytes.size() ? bytes[i + 2] : 0;
    line += ReferenceUuChar(x / 4);
    line += ReferenceUuChar(x % 4 * 16 + y / 16);
    line += ReferenceUuChar(y % 16 * 4 + z / 64);
    line += ReferenceUuChar(z % 64);
  }
  return line;
}

}  // namespace uucode::testing_support

#pragma once
// Names of the processor classes as the information screen lists them.

#include <array>
#include <cstdint>
#include <string_view>

namespace sysinfo {

inline constexpr std::array<std::string_view, 11> kProcessorNames = {
    "8088", "8086", "NEC V20", "NEC V30", "80188", "80186", "80286", "80386", "80486sx", "80486", "Pentium",
};

constexpr std::string_view ProcessorName(int16_t processor_class) {
  return processor_class >= 0 && processor_class < static_cast<int16_t>(kProcessorNames.size())
             ? kProcessorNames[static_cast<std::size_t>(processor_class)]
             : "Unknown";
}

}  // namespace sysinfo

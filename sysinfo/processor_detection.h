#pragma once
// Which processor this is, from the 8088 to the Pentium, by how the chip
// behaves (FLAGS bits, the alignment-check and identification bits of
// EFLAGS, CPUID, shift counts, interrupted string instructions, the
// prefetch queue), and whether a co-processor is fitted.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sysinfo/system_profile.h"

namespace sysinfo {

enum class ProcessorClass : int16_t {
  Unknown = -1,
  I8088 = 0, I8086 = 1, NecV20 = 2, NecV30 = 3, I80188 = 4, I80186 = 5,
  I80286 = 6, I80386 = 7, I80486sx = 8, I80486 = 9, Pentium = 10,
};

// "8088" .. "Pentium"; "Unknown" for any other number.
std::string_view ProcessorName(int16_t processor_class);

// The class by the probe sequence, before the co-processor correction.
int16_t DetectProcessor();

// Bit 1 of the BIOS equipment word.
bool CoprocessorFitted();

// An 80486 without a co-processor is an 80486sx.
int16_t CorrectForCoprocessor(int16_t processor_class, bool coprocessor);

// The maker's short name of a CPUID vendor ("GenuineIntel" is "Intel");
// the vendor itself for one not in the table.
std::string ProcessorMaker(std::string_view cpuid_vendor);

// The CPUID vendor by its maker's short name ("GenuineIntel" is "Intel",
// "AuthenticAMD" "AMD") and the brand string cut at blanks into lines of
// at most `width` characters; the maker's line is left out when the brand
// begins with its name ("Intel(R) Core(TM) ..."), so no word shows twice.
// Nothing for a processor without CPUID.
std::vector<std::string> ProcessorIdentityLines(const SystemProfile& profile, size_t width);

// Class, co-processor, and the CPUID vendor and brand where CPUID exists.
void DetectProcessorInto(SystemProfile& profile);

}  // namespace sysinfo

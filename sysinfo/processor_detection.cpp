/*
 * Finds the processor class by probes that run from the oldest chips to the newest, and turns the
 * CPUID vendor and brand into lines for display. DetectProcessorInto drives the detection: it
 * reads the co-processor bit, runs DetectProcessor, corrects the class with that bit and, from the
 * 80486sx up, asks CPUID for the strings. ProcessorIdentityLines works from the filled profile
 * alone and does not touch the machine. Each test in DetectProcessor relies on the earlier ones
 * having ruled out older chips, so their order matters.
 */
#include "sysinfo/processor_detection.h"

#include <array>
#include <cctype>
#include <cstring>

#include "platform/machine/bios_data_area.h"
#include "platform/machine/machine.h"
#include "platform/processor/cpu_probe.h"

namespace sysinfo {

namespace {

// class  name
constexpr std::array<std::string_view, 11> kProcessorNames = {
    "8088", "8086", "NEC V20", "NEC V30", "80188", "80186", "80286", "80386", "80486sx", "80486", "Pentium",
};

constexpr int16_t Class(ProcessorClass c) { return static_cast<int16_t>(c); }

constexpr uint16_t kFlagsTopNibble = 0xF000;  // bits 12 to 15
constexpr uint16_t kFlagsIoplNt = 0x7000;     // bits 12 to 14
constexpr uint8_t kShiftCount = 33;
constexpr uint16_t kRepeatCount = 65535;
constexpr uint16_t kCoprocessorBit = 0x0002;

// CPUID family (bits 8 to 11 of leaf 1): 4 is a 486; 5 a Pentium, and any
// later family a processor of the Pentium class or beyond.
int16_t ClassOfCpuidFamily(uint32_t family) {
  return family >= 5 ? Class(ProcessorClass::Pentium) : Class(ProcessorClass::I80486);
}

// cls holds the 8-bit-bus member of a pair (0, 2 or 4) and the 16-bit one has the next number, so
// the last step just adds 1: NecV20 (2) becomes NecV30 (3). Renumbering ProcessorClass would break
// this.
int16_t Detect8086Family(platform::Machine& m) {
  int16_t cls = Class(ProcessorClass::I80188);
  // An 80186 masks the count to five bits, so 33 acts as 1 and 0xFF gives 0x7F; a chip that takes
  // the count in full shifts every bit out.
  if (platform::ShiftRightByCount(m, 0xFF, kShiftCount) == 0) {
    // The full count: an 8086, 8088 or NEC part. An interrupted REP LODSB
    // that loses its repeat prefix leaves a count behind on Intel's.
    cls = Class(ProcessorClass::NecV20);
    if (platform::RepeatedLoadRemaining(m, kRepeatCount) != 0) cls = Class(ProcessorClass::I8088);
  }
  // A six-byte queue has the old increment fetched already.
  if (platform::PrefetchedOldInstructionRan(m)) ++cls;
  return cls;
}

std::string VendorOf(const platform::CpuidLeaf& leaf0) {
  char text[13] = {};
  // CPUID gives the vendor in the order EBX, EDX, ECX: "Genu", "ineI", "ntel". The thirteenth byte
  // stays zero and ends the string.
  std::memcpy(text, &leaf0.ebx, 4);
  std::memcpy(text + 4, &leaf0.edx, 4);
  std::memcpy(text + 8, &leaf0.ecx, 4);
  return text;
}

// Flips `bit` of the EFLAGS value read before and says whether it stayed flipped.
bool EflagsBitToggles(platform::Machine& m, uint32_t eflags, uint32_t bit) {
  // The first XOR asks for the opposite value; the second leaves a 1 where the value read back
  // differs from eflags.
  return ((platform::WriteReadEflags(m, eflags ^ bit) ^ eflags) & bit) != 0;
}

bool HasCpuid(platform::Machine& m) {
  const uint32_t eflags = platform::ReadEflags(m);
  return EflagsBitToggles(m, eflags, platform::eflags::kAlignmentCheck) &&
         EflagsBitToggles(m, eflags, platform::eflags::kIdentification);
}

}  // namespace

std::string_view ProcessorName(int16_t processor_class) {
  // The check comes before the cast, which would turn -1 into a huge index.
  if (processor_class < 0 || processor_class >= static_cast<int16_t>(kProcessorNames.size())) return "Unknown";
  return kProcessorNames[static_cast<size_t>(processor_class)];
}

int16_t DetectProcessor() {
  platform::Machine& m = platform::TheMachine();
  if ((platform::WriteReadFlags(m, 0x0000) & kFlagsTopNibble) == kFlagsTopNibble) return Detect8086Family(m);
  // An 80286 in real mode keeps these bits clear. EFLAGS exists from the 80386 on, so this must
  // come before the 32-bit probes.
  if ((platform::WriteReadFlags(m, kFlagsIoplNt) & kFlagsIoplNt) == 0) return Class(ProcessorClass::I80286);

  const uint32_t eflags = platform::ReadEflags(m);
  if (!EflagsBitToggles(m, eflags, platform::eflags::kAlignmentCheck)) return Class(ProcessorClass::I80386);
  if (!EflagsBitToggles(m, eflags, platform::eflags::kIdentification)) return Class(ProcessorClass::I80486);

  platform::Cpuid(m, 0);
  const uint32_t family = (platform::Cpuid(m, 1).eax >> 8) & 0x0F;
  return ClassOfCpuidFamily(family);
}

namespace {

// True when `text` begins with `word`, in any case ("Intel(R) Core" with "Intel").
bool StartsWithWord(std::string_view text, std::string_view word) {
  if (word.empty() || text.size() < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    // toupper is undefined for negative values, which a plain char above 7Fh can be.
    if (std::toupper(static_cast<unsigned char>(text[i])) != std::toupper(static_cast<unsigned char>(word[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::string ProcessorMaker(std::string_view cpuid_vendor) {
  struct Maker { std::string_view vendor, name; };
  // CPUID vendor   maker
  static constexpr Maker kMakers[] = {
      {"GenuineIntel", "Intel"}, {"AuthenticAMD", "AMD"},     {"CyrixInstead", "Cyrix"},
      {"CentaurHauls", "Centaur"}, {"HygonGenuine", "Hygon"}, {"  Shanghai  ", "Zhaoxin"},
  };
  for (const Maker& m : kMakers) {
    if (m.vendor == cpuid_vendor) return std::string(m.name);
  }
  return std::string(cpuid_vendor);
}

std::vector<std::string> ProcessorIdentityLines(const SystemProfile& profile, size_t width) {
  std::vector<std::string> lines;
  if (profile.cpu_vendor.empty() || width == 0) return lines;
  const std::string maker = ProcessorMaker(profile.cpu_vendor);
  const std::string& brand = profile.cpu_brand;
  // A maker equal to the vendor had no table entry, so its text is cut to the width. An empty
  // brand matches no maker, and the maker's line then stands alone.
  if (!StartsWithWord(brand, maker)) lines.push_back(maker == profile.cpu_vendor ? maker.substr(0, width) : maker);
  std::string line;
  size_t start = 0;
  while (start < brand.size()) {
    size_t end = brand.find(' ', start);
    if (end == std::string::npos) end = brand.size();
    std::string word = brand.substr(start, end - start);
    start = end + 1;
    while (word.size() > width) {  // a word longer than a line is split
      // The unfinished line goes out first to keep the words in order. The rest of the split word,
      // 1 to width characters, is then placed like any other.
      if (!line.empty()) lines.push_back(std::move(line));
      line.clear();
      lines.push_back(word.substr(0, width));
      word.erase(0, width);
    }
    if (word.empty()) continue;
    // The 1 is the blank between words: "Core(TM)" and "i7" need 8 + 1 + 2 = 11, so they share a
    // line at width 12 but not at 10.
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(std::move(line));
      line.clear();
    }
    line += line.empty() ? word : " " + word;
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

bool CoprocessorFitted() {
  const uint16_t equipment =
      platform::TheMachine().Memory().Read16(platform::bda::kSegment, platform::bda::kEquipmentWord);
  return (equipment & kCoprocessorBit) != 0;
}

int16_t CorrectForCoprocessor(int16_t processor_class, bool coprocessor) {
  if (processor_class == Class(ProcessorClass::I80486) && !coprocessor) return Class(ProcessorClass::I80486sx);
  return processor_class;
}

void DetectProcessorInto(SystemProfile& profile) {
  profile.coprocessor_present = CoprocessorFitted();
  profile.processor_class = CorrectForCoprocessor(DetectProcessor(), profile.coprocessor_present);
  profile.cpu_vendor.clear();
  profile.cpu_brand.clear();
  // The limit is the 80486sx, not the 80486, because the correction above may already have lowered
  // the class from 9 to 8.
  if (profile.processor_class < Class(ProcessorClass::I80486sx)) return;
  platform::Machine& m = platform::TheMachine();
  if (!HasCpuid(m)) return;
  profile.cpu_vendor = VendorOf(platform::Cpuid(m, 0));
  profile.cpu_brand = platform::ProcessorBrandString(m);
  profile.cpuid_signature = platform::Cpuid(m, 1).eax;
}

}  // namespace sysinfo

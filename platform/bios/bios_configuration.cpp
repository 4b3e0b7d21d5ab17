/*
 * Gives a machine its BIOS identity by writing the ROM date, the model byte and the co-processor
 * bit into simulated memory, then registering the answer to INT 15h AH = C0h. The values come from
 * one table row picked by profile name, or from a fallback row for the host and names not listed.
 * The host's date is read from the kernel and shortened first. The equipment word is changed in
 * place, so bits that other installers put there stay.
 */
#include "platform/bios/bios_configuration.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <fstream>

#include "platform/machine/bios_data_area.h"
#include "platform/machine/machine.h"

namespace platform {

namespace {

// One simulated BIOS. When has_table is false the three table fields are not used, and C0h is
// answered as unsupported.
struct BiosProfile {
  std::string_view profile;
  std::string_view rom_date;  // 8 characters
  uint8_t model;
  bool has_table;
  uint8_t table_model, table_submodel, feature1;
  bool coprocessor;
};
// profile          ROM date     model  C0h table  model sub   feature  co-processor
constexpr std::array kBiosProfiles = {
    BiosProfile{"xt-cga",       "11/08/82", 0xFE, false, 0,    0,    0,    false},
    BiosProfile{"xt-mda",       "01/10/86", 0xFB, false, 0,    0,    0,    true},
    BiosProfile{"v30-cga",      "06/17/87", 0xFE, false, 0,    0,    0,    false},
    BiosProfile{"80188-cga",    "02/29/88", 0xFF, false, 0,    0,    0,    false},
    BiosProfile{"tandy-80186",  "00/00/00", 0xFF, false, 0,    0,    0,    false},
    BiosProfile{"ps2-mcga",     "12/12/86", 0xFA, true,  0xFA, 0x00, 0x70, false},
    BiosProfile{"at-ega",       "06/10/85", 0xFC, true,  0xFC, 0x01, 0x70, false},
    BiosProfile{"at-ega-mono",  "02/13/87", 0xFC, true,  0xFC, 0x04, 0x74, true},
    BiosProfile{"386-dv-ems",   "04/31/91", 0xFC, true,  0xFC, 0x01, 0x70, true},
    BiosProfile{"486-vga-sb",   "07/15/93", 0xFC, true,  0xFC, 0x81, 0x70, true},
    BiosProfile{"486sx-vga",    "02/29/04", 0xFC, true,  0xFC, 0x01, 0x70, false},
    BiosProfile{"pentium-vesa", "10/05/95", 0xFC, true,  0xFC, 0x01, 0x70, true},
    BiosProfile{"ppro-win",     "02/29/97", 0xFC, true,  0xFC, 0x01, 0x70, true},
};

// The handler hands this offset to programs in BX, so the table bytes and the answer have to use
// the same constant.
constexpr uint16_t kConfigTableOffset = 0xE6F5;  // where PC BIOSes keep it
constexpr uint16_t kCoprocessorBit = 0x0002;

// Names that are not in the table get the AT model byte FCh, a blank date and no configuration
// table; among them only the host has a co-processor.
BiosProfile ProfileOf(const Machine& machine) {
  for (const auto& p : kBiosProfiles) {
    if (p.profile == machine.ProfileName()) return p;
  }
  return BiosProfile{"", "", 0xFC, false, 0, 0, 0, machine.IsHost()};
}

// An unreadable or empty file gives an empty string, which leaves the ROM date bytes unwritten.
std::string HostRomDate() {
  std::ifstream file("/sys/class/dmi/id/bios_date");
  std::string line;
  if (!std::getline(file, line)) return {};
  return RomDateOfDmiDate(line);
}

}  // namespace

std::string RomDateOfDmiDate(std::string_view dmi_date) {
  while (!dmi_date.empty() && std::isspace(static_cast<unsigned char>(dmi_date.back()))) dmi_date.remove_suffix(1);
  // After trailing white space is cut, exactly ten characters with slashes at 2 and 5 may pass;
  // the indexing and substr calls below rely on that length.
  if (dmi_date.size() != 10 || dmi_date[2] != '/' || dmi_date[5] != '/') return {};
  for (size_t i : {0, 1, 3, 4, 6, 7, 8, 9}) {
    if (!std::isdigit(static_cast<unsigned char>(dmi_date[i]))) return {};
  }
  // Drops the century: "07/15/1993" gives "07/15/" plus "93", the eight characters the ROM field
  // holds.
  return std::string(dmi_date.substr(0, 6)) + std::string(dmi_date.substr(8, 2));
}

void InstallBiosConfiguration(Machine& machine) {
  BiosProfile p = ProfileOf(machine);
  std::string date(p.rom_date);
  if (machine.IsHost()) date = HostRomDate();
  MemoryImage& mem = machine.Memory();
  // At most eight bytes are written, so a longer date cannot run on into the bytes after the
  // field, such as the model byte.
  for (uint16_t i = 0; i < date.size() && i < 8; ++i) {
    mem.Write8(memmap::kRomSegment, static_cast<uint16_t>(memmap::kRomDateOffset + i), static_cast<uint8_t>(date[i]));
  }
  mem.Write8(memmap::kRomSegment, memmap::kRomModelOffset, p.model);
  // Read, change one bit, write back: the video bits 4-5 that the video installer set earlier have
  // to survive.
  const uint16_t equipment = mem.Read16(bda::kSegment, bda::kEquipmentWord);
  mem.Write16(bda::kSegment, bda::kEquipmentWord,
              static_cast<uint16_t>(p.coprocessor ? equipment | kCoprocessorBit : equipment & ~kCoprocessorBit));
  if (!p.has_table) {
    // Programs tell a BIOS without the table by the carry flag; ES and BX are left as they were.
    machine.SetFunctionService(0x15, 0xC0, [](Machine&, Regs& r) {
      r.set_ah(0x86);  // function not supported
      r.set_carry(true);
    });
    return;
  }
  // Offsets count from this length word, so the model is at E6F7h, the sub-model at E6F8h and the
  // feature byte at E6FAh.
  mem.Write16(memmap::kRomSegment, kConfigTableOffset, 8);  // table length
  mem.Write8(memmap::kRomSegment, kConfigTableOffset + 2, p.table_model);
  mem.Write8(memmap::kRomSegment, kConfigTableOffset + 3, p.table_submodel);
  mem.Write8(memmap::kRomSegment, kConfigTableOffset + 5, p.feature1);
  machine.SetFunctionService(0x15, 0xC0, [](Machine&, Regs& r) {
    r.es = memmap::kRomSegment;
    r.bx = kConfigTableOffset;
    r.set_ah(0);
    r.set_carry(false);
  });
}

}  // namespace platform

/*
 * Writes a machine's identity into its simulated memory and answers INT 15h AH = C0h from it. The
 * values come from the machine's ROM profile, except the host's date, which is read from the
 * kernel and converted. The memory is filled once, at installation; the interrupt handlers only
 * set registers.
 */
#include "platform/bios/bios_configuration.h"

#include <cctype>
#include <cstdint>
#include <fstream>

#include "platform/machine/bios_data_area.h"
#include "platform/machine/machine.h"

namespace platform {

namespace {

constexpr uint16_t kConfigTableOffset = 0xE6F5;  // where PC BIOSes keep it
constexpr uint16_t kCoprocessorBit = 0x0002;

// A file that is absent or unreadable fails at getline and gives an empty date, as does text in
// another form.
std::string HostRomDate() {
  std::ifstream file("/sys/class/dmi/id/bios_date");
  std::string line;
  if (!std::getline(file, line)) return {};
  return RomDateOfDmiDate(line);
}

}  // namespace

// Trailing white space is dropped first; then the length, both slashes and each digit position are
// checked. "03/15/2021" gives "03/15/" and "21", so "03/15/21".
std::string RomDateOfDmiDate(std::string_view dmi_date) {
  while (!dmi_date.empty() && std::isspace(static_cast<unsigned char>(dmi_date.back()))) dmi_date.remove_suffix(1);
  if (dmi_date.size() != 10 || dmi_date[2] != '/' || dmi_date[5] != '/') return {};
  for (size_t i : {0, 1, 3, 4, 6, 7, 8, 9}) {
    if (!std::isdigit(static_cast<unsigned char>(dmi_date[i]))) return {};
  }
  return std::string(dmi_date.substr(0, 6)) + std::string(dmi_date.substr(8, 2));
}

void InstallBiosConfiguration(Machine& machine) {
  const RomProfile& p = machine.Profile().rom;
  const std::string date = machine.IsHost() ? HostRomDate() : std::string(p.date);
  MemoryImage& mem = machine.Memory();
  // Eight characters fill FFF5h to FFFCh, so a longer date cannot reach the model byte at FFFEh.
  // An empty date writes nothing.
  for (uint16_t i = 0; i < date.size() && i < 8; ++i) {
    mem.Write8(memmap::kRomSegment, static_cast<uint16_t>(memmap::kRomDateOffset + i), static_cast<uint8_t>(date[i]));
  }
  mem.Write8(memmap::kRomSegment, memmap::kRomModelOffset, p.model);
  const uint16_t equipment = mem.Read16(bda::kSegment, bda::kEquipmentWord);
  // The bit is cleared as well as set, so the profile decides whatever the word held; the other
  // bits stay.
  mem.Write16(bda::kSegment, bda::kEquipmentWord,
              static_cast<uint16_t>(p.coprocessor ? equipment | kCoprocessorBit : equipment & ~kCoprocessorBit));
  if (!p.table) {
    machine.SetFunctionService(0x15, 0xC0, [](Machine&, Regs& r) {
      r.set_ah(0x86);  // function not supported
      r.set_carry(true);
    });
    return;
  }
  // The length does not count its own two bytes. Bytes not written here keep what the memory held.
  mem.Write16(memmap::kRomSegment, kConfigTableOffset, 8);  // table length
  mem.Write8(memmap::kRomSegment, kConfigTableOffset + 2, p.table->model);
  mem.Write8(memmap::kRomSegment, kConfigTableOffset + 3, p.table->submodel);
  mem.Write8(memmap::kRomSegment, kConfigTableOffset + 5, p.table->feature1);
  machine.SetFunctionService(0x15, 0xC0, [](Machine&, Regs& r) {
    r.es = memmap::kRomSegment;
    r.bx = kConfigTableOffset;
    r.set_ah(0);
    r.set_carry(false);
  });
}

}  // namespace platform

/*
 * Answers as the XMS and EMS memory managers of the current machine, with figures from a
 * per-profile table or, on the host, from /proc/meminfo. InstallMemoryManagers looks up the
 * profile once and registers only the drivers it has. The handlers keep their own copy of that
 * row, so the figures stay the same for the machine's life.
 */
#include "platform/memory_managers.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/bios_data_area.h"
#include "platform/machine.h"

namespace platform {

namespace {

// PageQueryFails is a manager that is present but answers the page count with an error.
enum class Ems : uint8_t { None, Loaded, PageQueryFails };

struct MemoryProfile {
  std::string_view profile;
  uint32_t xms_free_kb;  // 0: no XMS driver
  uint16_t xms_version;  // BCD
  Ems ems;
  uint16_t ems_free_pages;
  uint16_t ems_total_pages;
};
// profile          XMS free kb  version  EMS                  free pages  total
constexpr std::array kMemoryProfiles = {
    MemoryProfile{"at-ega",       384,    0x0200, Ems::None,           0,   0},
    MemoryProfile{"at-ega-mono",  2048,   0x0200, Ems::None,           0,   0},
    MemoryProfile{"386-dv-ems",   1024,   0x0300, Ems::Loaded,         212, 256},
    MemoryProfile{"486-vga-sb",   7168,   0x0300, Ems::None,           0,   0},
    MemoryProfile{"486sx-vga",    3072,   0x0300, Ems::None,           0,   0},
    MemoryProfile{"pentium-vesa", 15360,  0x0300, Ems::PageQueryFails, 0,   0},
    MemoryProfile{"ppro-win",     98304,  0x0300, Ems::Loaded,         1024, 2048},
};

constexpr uint16_t kXmsEntryOffset = 0x0300;
constexpr uint16_t kEmsEntryOffset = 0x0200;
constexpr uint8_t kIretOpcode = 0xCF;
constexpr uint8_t kJumpOpcode = 0xEB;

uint32_t HostAvailableKb() {
  std::ifstream meminfo("/proc/meminfo");
  std::string key;
  uint64_t value = 0;
  while (meminfo >> key >> value) {
    if (key == "MemAvailable:") return static_cast<uint32_t>(std::min<uint64_t>(value, 0xFFFFFFFFu));
    // Skips the unit after the number, so the next read starts at a new name.
    meminfo.ignore(64, '\n');
  }
  return 0;
}

MemoryProfile ProfileOf(const Machine& machine) {
  // At least 1, because 0 would mean no XMS driver when the figure cannot be read.
  if (machine.IsHost()) return MemoryProfile{"host", std::max<uint32_t>(HostAvailableKb(), 1), 0x0300, Ems::None, 0, 0};
  for (const auto& p : kMemoryProfiles) {
    if (p.profile == machine.ProfileName()) return p;
  }
  // A profile without a row gets neither driver.
  return MemoryProfile{"", 0, 0, Ems::None, 0, 0};
}

void XmsDriver(Regs& r, const MemoryProfile& p) {
  switch (r.ah()) {
    case 0x00:
      r.ax = p.xms_version;
      r.bx = 0;
      break;
    case 0x08:
      // The answer has only 16 bits: 98304 KB is reported as 65535 here, and in full by function
      // 88h.
      r.ax = static_cast<uint16_t>(std::min<uint32_t>(p.xms_free_kb, 0xFFFF));
      r.dx = r.ax;
      r.set_bl(0);
      break;
    case 0x88:
      // The 32-bit query came with XMS 3.0, so a version 2.00 driver refuses it.
      if (p.xms_version < 0x0300) {
        r.ax = 0;
        r.set_bl(0x80);  // function not implemented
        break;
      }
      r.set_eax(p.xms_free_kb);
      r.set_edx(p.xms_free_kb);
      r.set_bl(0);
      break;
    default:
      r.ax = 0;
      r.set_bl(0x80);
  }
}

}  // namespace

bool EmsManagerLoaded(const Machine& machine) { return !machine.IsHost() && ProfileOf(machine).ems != Ems::None; }

void InstallMemoryManagers(Machine& machine) {
  const MemoryProfile p = ProfileOf(machine);
  if (p.xms_free_kb != 0) {
    // A program first asks with AX = 4300h whether a driver is there, then with 4310h for its
    // entry point in ES:BX.
    machine.SetFunctionService(0x2F, 0x43, [](Machine&, Regs& r) {
      if (r.ax == 0x4300) r.set_al(0x80);
      if (r.ax == 0x4310) {
        r.es = memmap::kDriverSegment;
        r.bx = kXmsEntryOffset;
      }
    });
    // Must be the same address that 4310h returns, or the far call finds no driver.
    machine.SetFarCallService(memmap::kDriverSegment, kXmsEntryOffset, [p](Machine&, Regs& r) { XmsDriver(r, p); });
  }
  MemoryImage& mem = machine.Memory();
  if (p.ems == Ems::None) return;
  // A vector is four bytes, offset before segment, so 67h has its offset at 19Ch and its segment
  // at 19Eh.
  mem.Write16(0, 0x67 * 4, kEmsEntryOffset);
  mem.Write16(0, 0x67 * 4 + 2, memmap::kDriverSegment);
  // A first byte other than IRET keeps a program that inspects the handler from taking it for an
  // empty one. Calls are answered by the service below, not by this byte.
  mem.Write8(memmap::kDriverSegment, kEmsEntryOffset, kJumpOpcode);
  static_assert(kJumpOpcode != kIretOpcode);
  machine.SetFunctionService(0x67, 0x42, [p](Machine&, Regs& r) {
    if (p.ems == Ems::PageQueryFails) {
      r.set_ah(0x80);  // internal error of the manager
      return;
    }
    r.set_ah(0x00);
    r.bx = p.ems_free_pages;
    r.dx = p.ems_total_pages;
  });
}

}  // namespace platform

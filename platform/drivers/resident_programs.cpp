#include "platform/drivers/resident_programs.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/machine/machine.h"

namespace platform {

namespace {

enum class Mscdex : uint8_t { None, BeforeVersion2, WithVersion };

struct DiskCache {
  uint16_t version_bcd;  // 0: none
  uint32_t hits, misses;
  uint16_t block_size, blocks, windows_blocks;  // size = AX x CX, Windows = DX x CX
};

struct ResidentProfile {
  std::string_view profile;
  bool share, superstor, doublespace, ipx;
  uint16_t four_dos;  // BH minor, BL major; 0: none
  Mscdex mscdex;
  uint16_t mscdex_version;  // BH major, BL minor
  uint8_t hyperdisk_mux;    // 0: none
  DiskCache cache;
};
// profile          SHARE  SStor  DblSp  IPX    4DOS    MSCDEX                 ver     HyperDisk  DiskCache
constexpr std::array kResidentProfiles = {
    ResidentProfile{"at-ega",       true,  false, false, false, 0,      Mscdex::None,           0,      0xC3, {}},
    ResidentProfile{"386-dv-ems",   true,  false, false, true,  0,      Mscdex::WithVersion,    0x0215, 0,    {}},
    ResidentProfile{"486-vga-sb",   false, false, true,  false, 0x3404, Mscdex::BeforeVersion2, 0,      0,
                    {0x0500, 81234, 4321, 8192, 256, 128}},
    ResidentProfile{"486sx-vga",    false, false, false, false, 0,      Mscdex::None,           0,      0,
                    {0x0420, 1, 1, 512, 1024, 512}},
    ResidentProfile{"pentium-vesa", false, true,  false, true,  0,      Mscdex::WithVersion,    0x0217, 0,    {}},
    ResidentProfile{"ppro-win",     true,  false, true,  false, 0x3C06, Mscdex::None,           0,      0xDF,
                    {0x0500, 0, 0, 8192, 256, 256}},
};

ResidentProfile ProfileOf(const Machine& machine) {
  for (const auto& p : kResidentProfiles) {
    if (p.profile == machine.ProfileName()) return p;
  }
  return ResidentProfile{};
}

constexpr uint16_t High(uint32_t v) { return static_cast<uint16_t>(v >> 16); }
constexpr uint16_t Low(uint32_t v) { return static_cast<uint16_t>(v); }

// AH = 4Ah: the DoubleSpace query and the DiskCache interface share it.
void Function4A(Regs& r, const ResidentProfile& p) {
  if (r.ax == 0x4A11 && r.bx == 0 && p.doublespace) {
    r.ax = 0;
    r.bx = 0x444D;
    return;
  }
  if (r.ax != 0x4A10 || p.cache.version_bcd == 0) return;
  if (r.bx == 0 && r.cx == 0xEBAB) {
    r.ax = 0xBABE;
    r.bp = p.cache.version_bcd;
    r.dx = High(p.cache.hits);
    r.bx = Low(p.cache.hits);
    r.di = High(p.cache.misses);
    r.si = Low(p.cache.misses);
  } else if (r.bx == 4) {
    r.ax = p.cache.blocks;
    r.bx = 0;
    r.cx = p.cache.block_size;
    r.dx = p.cache.windows_blocks;
  }
}

}  // namespace

void InstallResidentPrograms(Machine& machine) {
  const ResidentProfile p = ProfileOf(machine);
  auto on = [&machine](uint8_t ah, auto answer) {
    machine.SetFunctionService(0x2F, ah, [answer](Machine&, Regs& r) { answer(r); });
  };
  if (p.share) on(0x10, [](Regs& r) { if (r.ax == 0x1000) r.set_al(0xFF); });
  if (p.superstor) {
    on(0xF8, [](Regs& r) { if (r.ax == 0xF800 && r.cx == 0x4455 && r.dl() == 0x45) r.set_al(0xFF); });
  }
  if (p.ipx) on(0x7A, [](Regs& r) { if (r.ax == 0x7A00) r.set_al(0xFF); });
  if (p.four_dos != 0) {
    on(0xD4, [v = p.four_dos](Regs& r) {
      if (r.ax != 0xD44D) return;
      r.ax = 0x44DD;
      r.bx = v;
    });
  }
  if (p.mscdex != Mscdex::None) {
    on(0x11, [](Regs& r) { if (r.ax == 0x1100) r.ax = 0x00FF; });
    if (p.mscdex == Mscdex::WithVersion) on(0x15, [v = p.mscdex_version](Regs& r) { if (r.ax == 0x150C) r.bx = v; });
  }
  if (p.doublespace || p.cache.version_bcd != 0) on(0x4A, [p](Regs& r) { Function4A(r, p); });
  if (p.hyperdisk_mux != 0) {
    on(p.hyperdisk_mux, [](Regs& r) {
      if (r.al() != 0x00 || r.bx != 0x4448) return;
      r.set_al(0xFF);
      r.cx = 0x5948;
    });
  }
}

}  // namespace platform

/*
 * Answers the INT 2Fh checks of the resident programs that the machine's profile lists. A
 * program's handler is registered under its AH only when the profile has it. The handler then
 * checks the rest of the request and leaves the registers alone if it does not match.
 */
#include "platform/drivers/resident_programs.h"

#include <cstdint>

#include "platform/machine/machine.h"

namespace platform {

namespace {

constexpr uint16_t High(uint32_t v) { return static_cast<uint16_t>(v >> 16); }
constexpr uint16_t Low(uint32_t v) { return static_cast<uint16_t>(v); }

// AH = 4Ah: the DoubleSpace query and the DiskCache interface share it.
void Function4A(Regs& r, const ResidentProfile& p) {
  if (r.ax == 0x4A11 && r.bx == 0 && p.doublespace) {
    r.ax = 0;
    r.bx = 0x444D;
    return;
  }
  // This handler is also installed for DoubleSpace alone, so a cache version of 0 must leave the
  // cache query unanswered.
  if (r.ax != 0x4A10 || p.cache.version_bcd == 0) return;
  if (r.bx == 0 && r.cx == 0xEBAB) {
    r.ax = 0xBABE;
    r.bp = p.cache.version_bcd;
    // Each counter is split over two registers: 12345h hits give DX = 1 and BX = 2345h. BX held
    // the request, which has been tested by now.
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
  const ResidentProfile p = machine.Profile().resident;
  // Wraps an answer that needs only the registers; it is copied into the service and so outlives
  // this function.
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
    // Without a version in the profile, 150Ch leaves BX as the caller set it.
    if (p.mscdex == Mscdex::WithVersion) on(0x15, [v = p.mscdex_version](Regs& r) { if (r.ax == 0x150C) r.bx = v; });
  }
  // One registration serves both programs, since they share AH = 4Ah.
  if (p.doublespace || p.cache.version_bcd != 0) on(0x4A, [p](Regs& r) { Function4A(r, p); });
  if (p.hyperdisk_mux != 0) {
    // The profile chooses the AH, so the handler tests only AL and BX.
    on(p.hyperdisk_mux, [](Regs& r) {
      if (r.al() != 0x00 || r.bx != 0x4448) return;
      r.set_al(0xFF);
      r.cx = 0x5948;
    });
  }
}

}  // namespace platform

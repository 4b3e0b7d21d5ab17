/*
 * Registers the calls by which a program can recognise the multitasker named in the machine's
 * profile. The profile holds one kind, and the switch installs that kind's calls only. The
 * set-date answer is installed whatever the kind, because its failure is what tells a program that
 * DESQview is absent. Handlers write only the registers that carry an answer, so an unmatched
 * request comes back unchanged.
 */
#include "platform/drivers/multitasker_services.h"

#include <cstdint>

#include "platform/machine/machine.h"

namespace platform {

namespace {

// Word(3, 10) gives 030Ah.
constexpr uint16_t Word(uint8_t high, uint8_t low) { return static_cast<uint16_t>(high << 8 | low); }

void Windows(Regs& r, const MultitaskerProfile& p) {
  const bool enhanced = p.kind == TaskerKind::WindowsEnhanced;
  // Enhanced mode leaves AX at 4680h, so a nonzero AX tells it from the other modes.
  if (r.ax == 0x4680 && !enhanced) r.ax = 0;
  if (r.ax == 0x160A && enhanced) {
    r.ax = 0;
    r.bx = Word(p.major, p.minor);
    r.cx = 3;  // enhanced mode
  }
  if (r.ax == 0x1680 && enhanced) r.set_al(0x00);  // the release of enhanced mode only
}

void ShadowBuffer(Machine& machine, uint16_t video_segment) {
  machine.SetFunctionService(0x10, 0xFE, [video_segment](Machine&, Regs& r) { r.es = video_segment; });
}

}  // namespace

void InstallMultitaskerServices(Machine& machine) {
  const MultitaskerProfile p = machine.Profile().multitasker;
  // DOS alone (and the host, whose date a program never sets): the set-date call with DESQview's registers fails.
  machine.SetFunctionService(0x21, 0x2B, [p](Machine&, Regs& r) {
    // Read as a date this is year 17477, month 83, day 81, which plain DOS refuses.
    const bool asks_desqview = r.ax == 0x2B01 && r.cx == 0x4445 && r.dx == 0x5351;
    if (asks_desqview && p.kind == TaskerKind::DesqView) {
      r.set_al(0x00);
      r.bx = Word(p.major, p.minor);
      return;
    }
    // Valid dates are refused too: no path here sets a date.
    r.set_al(0xFF);
  });
  switch (p.kind) {
    case TaskerKind::None:
      break;
    case TaskerKind::WindowsStandard:
    case TaskerKind::WindowsEnhanced:
      // Group 16h carries 160Ah and 1680h, group 46h carries 4680h; one handler tells them apart
      // by the full AX.
      for (uint8_t ah : {uint8_t{0x16}, uint8_t{0x46}}) {
        machine.SetFunctionService(0x2F, ah, [p](Machine&, Regs& r) { Windows(r, p); });
      }
      break;
    case TaskerKind::DesqView:
      ShadowBuffer(machine, p.video_segment);
      break;
    case TaskerKind::TopView:
    case TaskerKind::TaskView:
      machine.SetFunctionService(0x15, 0x10, [p](Machine&, Regs& r) {
        if (r.ax != 0x1022) return;  // 1000h, the release, returns at once
        // The major version goes in the low byte: 1.10 gives BX = 0A01h.
        r.bx = p.kind == TaskerKind::TaskView ? 1 : Word(p.minor, p.major);
      });
      if (p.kind == TaskerKind::TopView) ShadowBuffer(machine, p.video_segment);
      break;
    case TaskerKind::DoubleDos:
      machine.SetFunctionService(0x21, 0xF4, [](Machine&, Regs& r) {
        if (r.ax == 0xF400) r.set_al(0x01);
      });
      machine.SetFunctionService(0x21, 0xFC, [p](Machine&, Regs& r) { r.es = p.video_segment; });
      machine.SetFunctionService(0x21, 0xFE, [](Machine&, Regs&) {});
      break;
  }
}

}  // namespace platform

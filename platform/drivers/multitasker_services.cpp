#include "platform/drivers/multitasker_services.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/machine/bios_data_area.h"
#include "platform/machine/machine.h"

namespace platform {

namespace {

enum class Tasker : uint8_t { None, WindowsStandard, WindowsEnhanced, DesqView, TopView, TaskView, DoubleDos };

struct TaskerProfile {
  std::string_view profile;
  Tasker tasker;
  uint8_t major, minor;
  uint16_t video_segment;  // the buffer the multitasker hands out
};
// profile          multitasker               version  video buffer
constexpr std::array kTaskerProfiles = {
    TaskerProfile{"xt-mda",       Tasker::DoubleDos,       0, 0,  memmap::kMonoVideoSegment},
    TaskerProfile{"at-ega",       Tasker::TopView,         1, 12, memmap::kColorVideoSegment},
    TaskerProfile{"386-dv-ems",   Tasker::DesqView,        2, 60, memmap::kColorVideoSegment},
    TaskerProfile{"pentium-vesa", Tasker::TaskView,        0, 0,  memmap::kColorVideoSegment},
    TaskerProfile{"ps2-mcga",     Tasker::WindowsStandard, 3, 0,  memmap::kColorVideoSegment},
    TaskerProfile{"ppro-win",     Tasker::WindowsEnhanced, 3, 11, memmap::kColorVideoSegment},
};

TaskerProfile ProfileOf(const Machine& machine) {
  for (const auto& p : kTaskerProfiles) {
    if (p.profile == machine.ProfileName()) return p;
  }
  return TaskerProfile{"", Tasker::None, 0, 0, 0};
}

constexpr uint16_t Word(uint8_t high, uint8_t low) { return static_cast<uint16_t>(high << 8 | low); }

void Windows(Regs& r, const TaskerProfile& p) {
  const bool enhanced = p.tasker == Tasker::WindowsEnhanced;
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
  const TaskerProfile p = ProfileOf(machine);
  // DOS alone (and the host, whose date a program never sets): the set-date call with DESQview's registers fails.
  machine.SetFunctionService(0x21, 0x2B, [p](Machine&, Regs& r) {
    const bool asks_desqview = r.ax == 0x2B01 && r.cx == 0x4445 && r.dx == 0x5351;
    if (asks_desqview && p.tasker == Tasker::DesqView) {
      r.set_al(0x00);
      r.bx = Word(p.major, p.minor);
      return;
    }
    r.set_al(0xFF);
  });
  switch (p.tasker) {
    case Tasker::None:
      break;
    case Tasker::WindowsStandard:
    case Tasker::WindowsEnhanced:
      for (uint8_t ah : {uint8_t{0x16}, uint8_t{0x46}}) {
        machine.SetFunctionService(0x2F, ah, [p](Machine&, Regs& r) { Windows(r, p); });
      }
      break;
    case Tasker::DesqView:
      ShadowBuffer(machine, p.video_segment);
      break;
    case Tasker::TopView:
    case Tasker::TaskView:
      machine.SetFunctionService(0x15, 0x10, [p](Machine&, Regs& r) {
        if (r.ax != 0x1022) return;  // 1000h, the release, returns at once
        r.bx = p.tasker == Tasker::TaskView ? 1 : Word(p.minor, p.major);
      });
      if (p.tasker == Tasker::TopView) ShadowBuffer(machine, p.video_segment);
      break;
    case Tasker::DoubleDos:
      machine.SetFunctionService(0x21, 0xF4, [](Machine&, Regs& r) {
        if (r.ax == 0xF400) r.set_al(0x01);
      });
      machine.SetFunctionService(0x21, 0xFC, [p](Machine&, Regs& r) { r.es = p.video_segment; });
      machine.SetFunctionService(0x21, 0xFE, [](Machine&, Regs&) {});
      break;
  }
}

}  // namespace platform

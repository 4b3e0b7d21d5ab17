// The colour selection dialog on a simulated VGA with the keys queued in the
// BIOS keyboard: one whole session (open, draw, the keys, close) and the
// cost of one key (mark, sample, value line and arrows drawn again).

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/bios/bios_component.h"
#include "platform/dos/dos_component.h"
#include "platform/machine/machine.h"
#include "platform/machine/regs.h"
#include "platform/sound/sound_component.h"
#include "platform/terminal/terminal_component.h"
#include "shared/colour_dialog.h"
#include "shared/screen_cells.h"
#include "shared/startup.h"

// The benchmark's machine: v-color's (colorpick/v_color_main.cpp).
constexpr platform::MachineServices platform::kMachineServices = {
    &kDosServices, &kTerminalServices, &kBiosServices, &kSoundServices};

namespace {

using platform::Machine;
using platform::Regs;

// BIOS keys: scan code * 256 + character.
constexpr uint16_t kRight = 0x4D00, kDown = 0x5000, kLowerB = 0x3062, kEnter = 0x1C0D;

std::vector<uint16_t> queued_keys;
std::size_t next_key = 0;

void Setup() {
  Machine& machine = platform::SelectMachine("486-vga-sb");
  shared::StartUp();
  shared::DetectAdapter();  // SetVideo without taking over a terminal
  shared::ReadScreenSize();
  auto read = [](Machine&, Regs& r) { r.ax = queued_keys[next_key++ % queued_keys.size()]; };
  auto test = [](Machine&, Regs& r) {
    r.set_zero(false);
    r.ax = queued_keys[next_key % queued_keys.size()];
  };
  for (uint8_t function : {uint8_t{0x00}, uint8_t{0x10}}) machine.SetFunctionService(0x16, function, read);
  for (uint8_t function : {uint8_t{0x01}, uint8_t{0x11}}) machine.SetFunctionService(0x16, function, test);
}

// A session of `range(0)` moves, then Enter.
void BM_SelectColourSession(benchmark::State& state) {
  Setup();
  queued_keys.clear();
  for (int64_t i = 0; i < state.range(0); ++i) queued_keys.push_back(i % 9 == 8 ? kDown : kRight);
  queued_keys.push_back(kEnter);
  for (auto _ : state) {
    next_key = 0;
    uint8_t attribute = 7;
    benchmark::DoNotOptimize(shared::SelectColour(58, 1, 0x0B, 0x07, attribute));
    benchmark::DoNotOptimize(attribute);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(queued_keys.size()));
}
BENCHMARK(BM_SelectColourSession)->Arg(0)->Arg(100)->Arg(1000);

// The blink key draws all 128 grid cells again.
void BM_SelectColourBlinkToggles(benchmark::State& state) {
  Setup();
  queued_keys.assign(100, kLowerB);
  queued_keys.push_back(kEnter);
  for (auto _ : state) {
    next_key = 0;
    uint8_t attribute = 7;
    benchmark::DoNotOptimize(shared::SelectColour(58, 1, 0x0B, 0x07, attribute));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(queued_keys.size()));
}
BENCHMARK(BM_SelectColourBlinkToggles);

}  // namespace

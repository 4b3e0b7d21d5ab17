// Cell access, frames and the window stack on a simulated VGA: direct video
// memory and the BIOS path, and a window opened and closed (save and restore
// of its rectangle).

#include <benchmark/benchmark.h>

#include <string>

#include "platform/bios/bios_component.h"
#include "platform/dos/dos_component.h"
#include "platform/machine/machine.h"
#include "platform/sound/sound_component.h"
#include "platform/terminal/terminal_component.h"
#include "shared/screen_cells.h"
#include "shared/screen_kit.h"
#include "shared/startup.h"
#include "shared/window_stack.h"

// The benchmark's machine: the screen kit's (shared/tests/machine_services.cpp).
constexpr platform::MachineServices platform::kMachineServices = {
    &kDosServices, &kTerminalServices, &kBiosServices, &kSoundServices};

namespace {

using namespace shared;

void Setup(bool direct) {
  platform::SelectMachine("486-vga-sb");
  StartUp();
  DetectAdapter();  // SetVideo without taking over a terminal
  ReadScreenSize();
  DirectScreen = direct;
}

void BM_WriteAtFullRow(benchmark::State& state) {
  Setup(state.range(0) != 0);
  const std::string row(80, 'x');
  for (auto _ : state) {
    for (uint8_t r = 1; r <= 25; ++r) WriteAt(1, r, row);
  }
  state.SetItemsProcessed(state.iterations() * 80 * 25);
}
BENCHMARK(BM_WriteAtFullRow)->Arg(1)->Arg(0)->ArgName("direct");

void BM_FillBoxScreen(benchmark::State& state) {
  Setup(true);
  for (auto _ : state) FillBoxAttr(1, 1, ScreenCols, ScreenRows, 0x17, 0xB0);
  state.SetItemsProcessed(state.iterations() * ScreenCols * ScreenRows);
}
BENCHMARK(BM_FillBoxScreen);

void BM_WriteCodedAt(benchmark::State& state) {
  Setup(true);
  const std::string text = "^14Ready^7 now ^31and then ^112some more text^7";
  for (auto _ : state) WriteCodedAt(1, 1, text);
}
BENCHMARK(BM_WriteCodedAt);

void BM_OpenCloseWindow(benchmark::State& state) {
  Setup(true);
  for (auto _ : state) {
    OpenWindow(5, 3, 70, 22, 0x1F, 0x17, 2, 1, 0x1E, "Window");
    CloseWindow();
  }
}
BENCHMARK(BM_OpenCloseWindow);

}  // namespace

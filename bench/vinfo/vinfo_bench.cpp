// The information screen drawn from a full profile, the live loop's clock
// and speed fields, the menu bar moved over 25 lines, and the speed index
// on the host counted over a whole second and over the live loop's short
// window (the figure is the counter "index"; both should agree).
#include <benchmark/benchmark.h>

#include <string>

#include "platform/bios/bios_component.h"
#include "platform/dos/dos_component.h"
#include "platform/drivers/drivers_component.h"
#include "platform/machine/machine.h"
#include "platform/processor/processor_component.h"
#include "platform/sound/sound_component.h"
#include "platform/terminal/terminal_component.h"
#include "shared/format.h"
#include "shared/key_reader.h"
#include "shared/menu.h"
#include "shared/screen_cells.h"
#include "shared/startup.h"
#include "shared/window_stack.h"
#include "sysinfo/colour_scheme.h"
#include "sysinfo/info_screen.h"
#include "sysinfo/processor_speed.h"

// The benchmark's machine: v-info's (sysinfo/main.cpp).
constexpr platform::MachineServices platform::kMachineServices = {
    &kDosServices, &kTerminalServices, &kBiosServices, &kSoundServices, &kDriversServices, &kProcessorServices};

namespace {

void StartScreen() {
  platform::SelectMachine("486-vga-sb");
  shared::StartUp();
  shared::SetVideo(-1);
}

void BM_DrawInfoScreen(benchmark::State& state) {
  StartScreen();
  sysinfo::SystemProfile profile;
  profile.processor_class = 9;
  profile.multitasker_state = 2;
  profile.multitasker_version = {3, 10};
  profile.disk_cache_version = {5, 0};
  profile.sound_blaster_port = 0x220;
  sysinfo::DrawTimeFigures figures;
  figures.operating_system = "DOS  6,22";
  figures.disk_cache = {81234, 4321, 2097152, 1048576};
  for (auto _ : state) {
    sysinfo::DrawInfoScreen(profile, figures, sysinfo::kNormalColours);
    shared::CloseWindow();
  }
}
BENCHMARK(BM_DrawInfoScreen);

void BM_SpeedIndexField(benchmark::State& state) {
  uint32_t tenths = 12345678;
  for (auto _ : state) benchmark::DoNotOptimize(sysinfo::SpeedIndexField(tenths++));
}
BENCHMARK(BM_SpeedIndexField);

// Down over 24 lines, then Enter, handed in by the poll hook.
int polls = 0;
bool DownThenEnter(uint8_t&, uint8_t&) {
  shared::LastKey = ++polls < 25 ? shared::key::kDown : shared::key::kEnter;
  return true;
}

void BM_MenuOver25Lines(benchmark::State& state) {
  StartScreen();
  for (int row = 1; row <= 25; ++row) shared::WriteAt(2, static_cast<uint8_t>(row), "Line " + shared::NumText(row));
  for (auto _ : state) {
    polls = 0;
    shared::MenuPollHook = DownThenEnter;
    uint8_t item = 1;
    benchmark::DoNotOptimize(shared::MenuSelect(1, 25, item, 0x71, 1, 60, shared::kMenuPlain));
  }
}
BENCHMARK(BM_MenuOver25Lines);

// One count per iteration, over the window in milliseconds that the
// argument gives; the 80486 class scales the count as the host's does.
void BM_SpeedIndexWindow(benchmark::State& state) {
  platform::SelectMachine("host");
  shared::StartUp();
  const uint64_t window_ns = static_cast<uint64_t>(state.range(0)) * 1000000u;
  double total = 0;
  for (auto _ : state) total += sysinfo::MeasureSpeedIndex(9, window_ns);
  state.counters["index"] = total / static_cast<double>(state.iterations()) / 10.0;
}
BENCHMARK(BM_SpeedIndexWindow)->Arg(1000)->Arg(50)->Arg(25)->Iterations(6)->Unit(benchmark::kMillisecond);

}  // namespace

// What V-INFO's examination of the machine costs before the screen shows:
// the start-up detections and the draw-time queries, on the host and on
// simulated machines, and one clock-rate measurement.

#include <benchmark/benchmark.h>

#include "platform/bios/bios_component.h"
#include "platform/dos/dos_component.h"
#include "platform/drivers/drivers_component.h"
#include "platform/machine/machine.h"
#include "platform/processor/processor_component.h"
#include "platform/sound/sound_component.h"
#include "platform/terminal/terminal_component.h"
#include "shared/screen_kit.h"
#include "sysinfo/detections.h"

// The benchmark's machine: v-info's (sysinfo/main.cpp).
constexpr platform::MachineServices platform::kMachineServices = {
    &kDosServices, &kTerminalServices, &kBiosServices, &kSoundServices, &kDriversServices, &kProcessorServices};

namespace {

// The benchmark argument is an index into this list. DenseRange includes both its ends, so 0 to 3
// covers the four names; a name added here runs only when the three ranges below are raised too.
const char* const kMachines[] = {"host", "xt-cga", "486-vga-sb", "pentium-vesa"};

void BM_StartUpDetections(benchmark::State& state) {
  platform::SelectMachine(kMachines[state.range(0)]);
  state.SetLabel(kMachines[state.range(0)]);
  for (auto _ : state) {
    // A new profile for each pass, so that no detection finds results left by the pass before. The
    // four calls then fill the same p in turn.
    sysinfo::SystemProfile p;
    sysinfo::DetectEarlyEnvironment(p);
    sysinfo::DetectMultitasker(p);
    sysinfo::DetectProcessorAndEnvironment(p);
    sysinfo::DetectSoundCards(p);
    // This flag lies outside the profile, so a new p does not reset it; setting it here gives
    // every later pass the same starting value.
    shared::DirectScreen = true;
    benchmark::DoNotOptimize(p);
  }
}
BENCHMARK(BM_StartUpDetections)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

void BM_DrawTimeQueries(benchmark::State& state) {
  platform::SelectMachine(kMachines[state.range(0)]);
  state.SetLabel(kMachines[state.range(0)]);
  // The profile is filled before the timing starts, because three of the queries below take their
  // argument from it: xms_entry, ems_present and disk_cache_version.
  sysinfo::SystemProfile p;
  sysinfo::DetectEarlyEnvironment(p);
  sysinfo::DetectProcessorAndEnvironment(p);
  for (auto _ : state) {
    // The time reported is the sum of all seven queries, not that of a single one.
    benchmark::DoNotOptimize(sysinfo::QueryVesa());
    benchmark::DoNotOptimize(sysinfo::OperatingSystemText());
    benchmark::DoNotOptimize(sysinfo::CountFileTableEntries());
    benchmark::DoNotOptimize(sysinfo::IsIbmPs2());
    benchmark::DoNotOptimize(sysinfo::XmsFreeKb(p.xms_entry));
    benchmark::DoNotOptimize(sysinfo::EmsFreeKb(p.ems_present));
    benchmark::DoNotOptimize(sysinfo::ReadDiskCacheStatistics(p.disk_cache_version));
  }
}
BENCHMARK(BM_DrawTimeQueries)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

void BM_ClockRate(benchmark::State& state) {
  platform::SelectMachine(kMachines[state.range(0)]);
  state.SetLabel(kMachines[state.range(0)]);
  // Each iteration is one whole measurement, with the same argument on every machine, so the four
  // times can be compared.
  for (auto _ : state) benchmark::DoNotOptimize(sysinfo::MeasureClockRate(10));
}
BENCHMARK(BM_ClockRate)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace

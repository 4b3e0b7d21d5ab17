// Stand-ins for the detections until their modules are linked: every
// start-up step leaves the profile as it was (nothing found), every query
// answers "absent", and the actions do nothing. The DOS version is asked
// for real, since the screen shows it from the same call in any case.

#include "platform/machine.h"
#include "platform/regs.h"
#include "sysinfo/detection.h"

namespace sysinfo {

void DetectEarlyEnvironment(SystemProfile&) {}
void DetectMultitasker(SystemProfile&) {}
void DetectProcessorAndEnvironment(SystemProfile&) {}
void DetectSoundCards(SystemProfile&) {}

void QueryVesa(SystemProfile&) {}

DosVersion QueryDosVersion() {
  platform::Regs r;
  r.set_ah(0x30);
  platform::TheMachine().Intr(0x21, r);
  if (r.ax == 0x3000) return {};  // nobody answered
  return {r.al(), r.ah()};
}

uint32_t QueryFileTableEntries() { return 0; }
bool QueryIbmPs2() { return false; }
std::optional<ClockRate> MeasureClockRate(int16_t) { return std::nullopt; }
std::optional<uint32_t> QueryXmsFreeKb(const SystemProfile&) { return std::nullopt; }
std::optional<uint32_t> QueryEmsFreeKb(const SystemProfile&) { return std::nullopt; }
DiskCacheStatistics QueryDiskCacheStatistics(const SystemProfile&) { return {}; }

std::optional<uint32_t> MeasureSpeedIndex(int16_t) { return std::nullopt; }
uint32_t RunScreenThroughputTest() { return 0; }
void RunSoundTest(const SystemProfile&) {}
void SwitchInternalCache(int16_t, bool) {}

}  // namespace sysinfo

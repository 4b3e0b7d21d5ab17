#pragma once
// The entry points of V-INFO's detections and measurements, as the driver
// and the information screen call them: the start-up steps that fill the
// system profile, the queries made while the screen is drawn, and the
// measurements and actions of the live loop.
//
// Figures that a PC held in 16 bits (the speed index, free XMS, the file
// table) are 32-bit here: a modern machine exceeds them.

#include <cstdint>
#include <optional>

#include "sysinfo/system_profile.h"

namespace sysinfo {

// Start-up, in the driver's order.
void DetectEarlyEnvironment(SystemProfile& profile);  // equipment word, country, BIOS date; MSCDEX; XMS entry
void DetectMultitasker(SystemProfile& profile);       // may move the screen segment
void DetectProcessorAndEnvironment(SystemProfile& profile);  // class, co-processor; SHARE .. IPX; disk cache
void DetectSoundCards(SystemProfile& profile);        // FM chip, then the Sound Blaster ports

// Queried while the information screen is drawn.
struct DosVersion {
  uint8_t al = 0;  // major, or 20 + OS/2's major times 10
  uint8_t ah = 0;  // minor
};
struct ClockRate {
  uint16_t whole_mhz = 0;
  uint16_t hundredths = 0;
};
struct DiskCacheStatistics {
  uint32_t hits = 0;
  uint32_t misses = 0;
  uint32_t size = 0;
  uint32_t windows = 0;
};
void QueryVesa(SystemProfile& profile);
DosVersion QueryDosVersion();
uint32_t QueryFileTableEntries();
bool QueryIbmPs2();
std::optional<ClockRate> MeasureClockRate(int16_t processor_class);  // none for classes -1 and 1
std::optional<uint32_t> QueryXmsFreeKb(const SystemProfile& profile);
std::optional<uint32_t> QueryEmsFreeKb(const SystemProfile& profile);
DiskCacheStatistics QueryDiskCacheStatistics(const SystemProfile& profile);

// The live loop. The speed index is in tenths; it runs up to one second and
// stops early when a key is waiting (none: nothing can be measured here).
std::optional<uint32_t> MeasureSpeedIndex(int16_t processor_class);
uint32_t RunScreenThroughputTest();  // characters per second
void RunSoundTest(const SystemProfile& profile);
void SwitchInternalCache(int16_t processor_class, bool on);

}  // namespace sysinfo

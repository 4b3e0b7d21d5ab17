#pragma once
// What surrounds the processor: multitasker, DOS version and file table,
// country settings, BIOS date and PS/2 test, resident programs, MSCDEX,
// the mouse driver, VESA, XMS and EMS. Each check is one or two interrupt
// calls (or a look at fixed memory) with a test of the reply; a check that
// gets no answer leaves its field absent.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "sysinfo/system_profile.h"

namespace sysinfo {

// Start-up, before the adapter is classified: the co-processor bit, the
// country settings (into the number and clock formats), the BIOS date,
// MSCDEX, the mouse driver and the XMS driver entry.
void DetectEarlyEnvironment(SystemProfile& profile);

// Sets shared::MultitaskerState and profile.multitasker_*; under some
// multitaskers switches shared::DirectScreen off and takes their video
// buffer as shared::VideoSegment (and profile.screen_segment).
void DetectMultitasker(SystemProfile& profile);

// After the processor: SHARE, SuperStor, Stacker, DoubleSpace, the disk
// caches, 4DOS and IPX.
void DetectResidentPrograms(SystemProfile& profile);

// DetectProcessorInto, then DetectResidentPrograms.
void DetectProcessorAndEnvironment(SystemProfile& profile);

// The BIOS date text of the 8 ROM characters "MM/DD/YY": the text itself
// when it is a valid date, else "Unknown".
std::string BiosDateText(std::string_view rom_text);

// Queried while the screen is drawn.
std::optional<VersionPair> QueryVesa();
VersionPair DosVersion();  // AL, AH of INT 21h function 30h
// "DOS  6,22" or, from major 20 on, "OS/2 2,10".
std::string OperatingSystemText();
uint32_t CountFileTableEntries();
bool IsIbmPs2();
// Total free extended memory in kilobytes; nullopt when there is no driver
// or its query fails.
std::optional<uint32_t> XmsFreeKb(FarAddress entry);
// The XMS driver's version (function 00h, BCD); nullopt without a driver.
std::optional<VersionPair> XmsVersion(FarAddress entry);
// Free EMS pages x 16; nullopt when the page query fails.
std::optional<uint32_t> EmsFreeKb(bool ems_present);

}  // namespace sysinfo

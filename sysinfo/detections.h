#pragma once
// What V-INFO's driver calls to examine the machine, in the order of its
// start-up, and the measurements and actions of the information screen.
// Every call goes through platform::TheMachine(), so the same code answers
// for the host and for each simulated machine (VANTOREL_MACHINE).
//
// Start-up (after shared::StartUp and the monochrome choice):
//   DetectEarlyEnvironment(p);   // equipment word, country, BIOS date, MSCDEX, XMS entry
//   shared::SetVideo(-1); p.adapter_class = ...; p.screen_segment = ...;
//   DetectMultitasker(p);        // may switch DirectScreen off and move VideoSegment
//   DetectProcessorAndEnvironment(p);  // processor, SHARE .. IPX, disk caches
//   DetectSoundCards(p);         // FM chip, then Sound Blaster
// While drawing: QueryVesa, OperatingSystemText, CountFileTableEntries,
//   IsIbmPs2, XmsFreeKb, EmsFreeKb, MeasureClockRate + ClockRateText,
//   DrawDiskCacheBlock.
// Live loop: MeasureSpeedIndex + SpeedIndexText, ScreenThroughputTest (S),
//   RunToneTestDialog (T), CacheOn / CacheOff after the choice box (C).
//
// Notes for the screen:
// - DiskCacheBlockOf gives the texts of rows 17 to 22 in the window's
//   coordinates; ReadDiskCacheStatistics is the draw-time query.
// - CacheOn / CacheOff return CacheSwitchResult: NotPossible where the
//   processor may not be switched (the host, whose multitasker state is
//   Virtual, is refused earlier by the screen's own message).
// - profile.cpu_vendor and profile.cpu_brand hold the CPUID vendor and
//   brand string where the processor has CPUID (the host's, for example);
//   empty otherwise. ProcessorIdentityLines gives them as the processor
//   column's free rows show them.
// - XmsFreeKb / EmsFreeKb return nullopt where the screen keeps "0kb".
// - sysinfo/CMakeLists.txt builds every sysinfo/*.cpp but main.cpp into the
//   library `sysinfo`, and v-info from main.cpp when it exists.

#include "sysinfo/cache_switch.h"
#include "sysinfo/disk_cache_detection.h"
#include "sysinfo/environment_detection.h"
#include "sysinfo/processor_detection.h"
#include "sysinfo/processor_speed.h"
#include "sysinfo/sound_detection.h"
#include "sysinfo/tone_test_dialog.h"
#include "sysinfo/version_text.h"

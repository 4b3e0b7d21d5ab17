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
//   RunSoundTest (T), CacheOn / CacheOff after the choice box (C).

#include "sysinfo/cache_switch.h"
#include "sysinfo/disk_cache_detection.h"
#include "sysinfo/environment_detection.h"
#include "sysinfo/processor_detection.h"
#include "sysinfo/processor_speed.h"
#include "sysinfo/sound_detection.h"
#include "sysinfo/sound_test.h"
#include "sysinfo/version_text.h"

#pragma once
// The information screen's live loop: date, time and speed index kept up to
// date, and the hot keys S (screen speed), T (sound test) and C (the 486
// cache switch), until Esc. The window stays open when the loop ends.

#include "sysinfo/colour_scheme.h"
#include "sysinfo/system_profile.h"

namespace sysinfo {

void RunLiveLoop(const SystemProfile& profile, const ColourScheme& colours);

// The live fields as the loop's first pass writes them ("Offline", the date
// and time, one speed index), without keys and without a loop: the report
// printed off a terminal.
void ShowLiveFieldsOnce(const SystemProfile& profile, const ColourScheme& colours);

}  // namespace sysinfo

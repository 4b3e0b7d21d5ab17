#pragma once
// V-INFO from start to end: the start-up in its order (later steps read
// what earlier ones found, and the multitasker check may move the screen
// segment before anything is drawn), the information screen with its live
// loop, and the advertisement left on the terminal. Without a terminal the
// report is printed once as text instead.

#include <string_view>
#include <vector>

namespace sysinfo {

// Runs the whole program; returns the exit code.
int RunVinfo(const std::vector<std::string_view>& words);

// v-info --json: the same examination, and what the report would show as
// one JSON object on standard output (json_report.h); no screen, no key,
// no sound. Returns the exit code.
int RunVinfoJson();

}  // namespace sysinfo

#pragma once
// Nine stopwatch timers in hundredths of a second, safe across one midnight,
// and the time and date texts of the screen.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dos/local_time.h"

namespace shared {

inline constexpr int kTimerCount = 9;

struct ClockTimer {
  int32_t start = 0;
  int32_t current = 0;
};
inline std::array<ClockTimer, kTimerCount> Timers{};

// Separators of the date and time texts; V-INFO replaces them from the DOS
// country information.
inline std::string DateSeparator = "-";  // at most 1 character
inline std::string TimeSeparator = ":";  // at most 1 character

inline constexpr std::array<std::string_view, 13> MonthAbbrev = {"   ", "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Where the clock reads the time: replaceable (tests set a fixed day).
struct ClockSource {
  int32_t (*time_of_day_hundredths)();  // 0..8639999
  platform::LocalDateTime (*date_and_time)();
};
inline constexpr ClockSource kPlatformClock = {platform::TimeOfDayHundredths, platform::ReadLocalDateTime};
inline ClockSource TheClock = kPlatformClock;

void InitClock();
// Timer numbers must be below 9; other numbers are ignored (elapsed reads 0).
void StampTimer(uint8_t n);
int32_t ElapsedHundredths(uint8_t n);
int32_t ElapsedSeconds(uint8_t n);
// "09:05:03 " (nine characters).
std::string TimeText();
// " 7-Jan-1997" / "25-Dec-1996": the day right-aligned in two places.
std::string DateText();

}  // namespace shared

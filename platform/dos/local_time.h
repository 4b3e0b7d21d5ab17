#pragma once
// The wall clock as DOS reports it (date and time of day), and a time of day
// in hundredths that advances with the monotonic clock, for stopwatches.

#include <cstdint>
#include <ctime>

namespace platform {

struct LocalDateTime {
  uint16_t year = 1980;
  uint8_t month = 1;        // 1..12
  uint8_t day = 1;          // 1..31
  uint8_t day_of_week = 0;  // 0 Sunday
  uint8_t hour = 0, minute = 0, second = 0, hundredths = 0;
};

// The local date and time now, from the real-time clock.
LocalDateTime ReadLocalDateTime();

// The DOS form of a broken-down local time and the nanoseconds past its
// second. A leap second (tm_sec 60) reads as second 59: DOS has no second 60.
LocalDateTime LocalDateTimeOf(const std::tm& parts, long nanoseconds);

// Hundredths of a second since local midnight, 0 to 8639999. It agrees with
// the local time at its first call and from then on follows the monotonic
// clock, so setting the system clock or a daylight-saving change never makes
// a stopwatch jump; it wraps at 8640000 as the DOS time of day does.
int32_t TimeOfDayHundredths();

}  // namespace platform

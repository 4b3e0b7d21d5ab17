/*
 * Reads the real-time clock into DOS date and time fields, and takes one such reading as the
 * starting point of a time of day that then advances by monotonic elapsed time alone.
 */
#include "platform/dos/local_time.h"

#include <ctime>

#include "platform/machine/clock.h"

namespace platform {

namespace {
constexpr int64_t kHundredthsPerDay = 8640000;

int64_t HundredthsOfDay(const LocalDateTime& t) {
  return t.hundredths + 100 * t.second + 6000 * t.minute + 360000 * static_cast<int64_t>(t.hour);
}
}  // namespace

LocalDateTime LocalDateTimeOf(const std::tm& parts, long nanoseconds) {
  LocalDateTime t;
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 become 2024 and 1.
  t.year = static_cast<uint16_t>(parts.tm_year + 1900);
  t.month = static_cast<uint8_t>(parts.tm_mon + 1);
  t.day = static_cast<uint8_t>(parts.tm_mday);
  t.day_of_week = static_cast<uint8_t>(parts.tm_wday);
  t.hour = static_cast<uint8_t>(parts.tm_hour);
  t.minute = static_cast<uint8_t>(parts.tm_min);
  t.second = static_cast<uint8_t>(parts.tm_sec > 59 ? 59 : parts.tm_sec);
  t.hundredths = static_cast<uint8_t>(nanoseconds / 10000000);
  return t;
}

LocalDateTime ReadLocalDateTime() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::tm parts{};
  localtime_r(&now.tv_sec, &parts);
  return LocalDateTimeOf(parts, now.tv_nsec);
}

int32_t TimeOfDayHundredths() {
  // Anchored once: the local time of day and the monotonic clock at that instant.
  static const int64_t anchor_day = HundredthsOfDay(ReadLocalDateTime());
  static const int64_t anchor_mono = static_cast<int64_t>(MonotonicMicros() / 10000);
  // With the anchor at 8639990 and 25 hundredths gone by, the sum 8640015 wraps to 15. The sum is
  // 64-bit because it grows as long as the program runs.
  int64_t now = anchor_day + static_cast<int64_t>(MonotonicMicros() / 10000) - anchor_mono;
  return static_cast<int32_t>(now % kHundredthsPerDay);
}

}  // namespace platform

/*
 * Keeps stopwatch start marks in the shared Timers array and turns clock readings into elapsed
 * times and screen texts, with every reading taken through TheClock so that the source can be
 * swapped.
 */
#include "shared/clock.h"

#include "shared/format.h"

namespace shared {

namespace {
constexpr int32_t kHundredthsPerDay = 8640000;
}  // namespace

void InitClock() {
  for (uint8_t n = 0; n < kTimerCount; ++n) StampTimer(n);
}

void StampTimer(uint8_t n) {
  if (n >= kTimerCount) return;
  Timers[n].start = TheClock.time_of_day_hundredths();
}

int32_t ElapsedHundredths(uint8_t n) {
  if (n >= kTimerCount) return 0;
  ClockTimer& t = Timers[n];
  // A reading below the start means midnight has passed, so a day is added: start 8639900 and
  // reading 100 give 200.
  t.current = TheClock.time_of_day_hundredths();
  while (t.current < t.start) t.current += kHundredthsPerDay;
  return t.current - t.start;
}

int32_t ElapsedSeconds(uint8_t n) { return ElapsedHundredths(n) / 100; }

std::string TimeText() {
  platform::LocalDateTime now = TheClock.date_and_time();
  return NumTextZ(now.hour, 2) + TimeSeparator + NumTextZ(now.minute, 2) + TimeSeparator + NumTextZ(now.second, 2) +
         " ";
}

std::string DateText() {
  platform::LocalDateTime now = TheClock.date_and_time();
  // A month above 12 would index past the table, so it shows as blanks.
  std::string_view month = now.month <= 12 ? MonthAbbrev[now.month] : MonthAbbrev[0];
  return NumTextW(now.day, 2) + DateSeparator + std::string(month) + DateSeparator + NumText(now.year);
}

}  // namespace shared

#include "shared/clock.h"

namespace shared {

namespace {
constexpr int32_t kHundredthsPerDay = 8640000;

std::string TwoDigits(int value, char fill) {
  std::string text(2, fill);
  if (value >= 10) text[0] = static_cast<char>('0' + value / 10 % 10);
  text[1] = static_cast<char>('0' + value % 10);
  return text;
}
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
  t.current = TheClock.time_of_day_hundredths();
  while (t.current < t.start) t.current += kHundredthsPerDay;
  return t.current - t.start;
}

int32_t ElapsedSeconds(uint8_t n) { return ElapsedHundredths(n) / 100; }

std::string TimeText() {
  platform::LocalDateTime now = TheClock.date_and_time();
  return TwoDigits(now.hour, '0') + ":" + TwoDigits(now.minute, '0') + ":" + TwoDigits(now.second, '0') + " ";
}

std::string DateText() {
  platform::LocalDateTime now = TheClock.date_and_time();
  std::string_view month = now.month <= 12 ? MonthAbbrev[now.month] : MonthAbbrev[0];
  return TwoDigits(now.day, ' ') + "-" + std::string(month) + "-" + std::to_string(now.year);
}

}  // namespace shared

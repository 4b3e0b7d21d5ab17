/*
 * Checks the conversion of a broken-down local time with nanoseconds into the DOS date and time,
 * and the reading of the current one. The conversion uses fixed inputs built by Parts; the clock
 * itself can only be checked against ranges.
 */
#include "platform/dos/local_time.h"

#include <gtest/gtest.h>

#include <ctime>
#include <vector>

namespace platform {
namespace {

// Takes the numbers as people write them and shifts them to what std::tm holds: years since 1900
// and months from 0, so 1995 and 3 become 95 and 2.
std::tm Parts(int year, int month, int day, int day_of_week, int hour, int minute, int second) {
  std::tm parts{};
  parts.tm_year = year - 1900;
  parts.tm_mon = month - 1;
  parts.tm_mday = day;
  parts.tm_wday = day_of_week;
  parts.tm_hour = hour;
  parts.tm_min = minute;
  parts.tm_sec = second;
  return parts;
}

// Hundredths are cut off, not rounded: 999999999 nanoseconds give 99, and 9999999, just short of
// one hundredth, give 0.
TEST(LocalTime, ALocalTimeReadsAsDosGivesItAndALeapSecondAs59) {
  struct Case {
    std::tm parts;
    long nanoseconds;
    LocalDateTime dos;
  } cases[] = {
      {Parts(1995, 3, 7, 2, 14, 5, 9), 999999999, {1995, 3, 7, 2, 14, 5, 9, 99}},
      {Parts(2024, 12, 31, 2, 0, 0, 0), 9999999, {2024, 12, 31, 2, 0, 0, 0, 0}},
      // The leap second at the end of 2016: second 60, which DOS cannot hold.
      {Parts(2016, 12, 31, 6, 23, 59, 60), 500000000, {2016, 12, 31, 6, 23, 59, 59, 50}},
  };
  for (const auto& c : cases) {
    const LocalDateTime t = LocalDateTimeOf(c.parts, c.nanoseconds);
    // As vectors of int, the fields are compared in one step and printed by GoogleTest when they
    // differ.
    const auto fields = [](const LocalDateTime& d) {
      return std::vector<int>{d.year, d.month, d.day, d.day_of_week, d.hour, d.minute, d.second, d.hundredths};
    };
    EXPECT_EQ(fields(t), fields(c.dos)) << c.parts.tm_year + 1900 << "-" << c.parts.tm_mon + 1 << " "
                                        << c.parts.tm_hour << ":" << c.parts.tm_min << ":" << c.parts.tm_sec;
  }
}

TEST(LocalTime, TheDateNowIsPlausible) {
  LocalDateTime now = ReadLocalDateTime();
  EXPECT_GE(now.year, 2020);
  EXPECT_GE(now.month, 1);
  EXPECT_LE(now.month, 12);
  EXPECT_GE(now.day, 1);
  EXPECT_LE(now.day, 31);
}

}  // namespace
}  // namespace platform

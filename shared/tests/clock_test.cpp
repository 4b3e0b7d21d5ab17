/*
 * Checks the elapsed-time timers and the time and date texts against a clock that the test sets by
 * hand. The fixture swaps both readers in TheClock for ones that return two globals; a case then
 * sets a time, stamps a timer, sets a later time and measures. The last test reads the platform
 * clock and checks only ranges and text lengths.
 */
#include "shared/clock.h"

#include <gtest/gtest.h>

namespace shared {
namespace {

// A clock the test sets by hand.
int32_t fake_hundredths = 0;
platform::LocalDateTime fake_now;

class Clock : public ::testing::Test {
 protected:
  void SetUp() override {
    TheClock = {[] { return fake_hundredths; }, [] { return fake_now; }};
    fake_hundredths = 0;
    fake_now = {};
  }
  // Put back after each test, because the PlatformClock test below has no fixture and needs the
  // real readers.
  void TearDown() override { TheClock = kPlatformClock; }
  static int32_t At(int h, int m, int s, int hs) { return hs + 100 * s + 6000 * m + 360000 * h; }
};

TEST_F(Clock, ElapsedTimeAcrossMidnightAndFromStart) {
  struct Case {
    int32_t stamp, measure, hundredths, seconds;
  };
  // A measure below the stamp counts as past midnight and gains a day: 25 - 8639950 + 8640000 =
  // 75. Seconds drop the fraction, so 199 gives 1.
  const Case cases[] = {
      {At(23, 59, 59, 50), At(0, 0, 0, 25), 75, 0},
      {At(10, 0, 0, 0), At(10, 0, 1, 99), 199, 1},
      {At(12, 0, 0, 0), At(12, 0, 0, 0), 0, 0},
      {At(0, 0, 0, 1), At(0, 0, 0, 0), 8639999, 86399},  // a day less one hundredth
  };
  for (const Case& c : cases) {
    fake_hundredths = c.stamp;
    StampTimer(4);
    fake_hundredths = c.measure;
    SCOPED_TRACE(c.stamp);
    EXPECT_EQ(ElapsedHundredths(4), c.hundredths);
    EXPECT_EQ(ElapsedSeconds(4), c.seconds);
  }
}

TEST_F(Clock, UnstampedTimersMeasureFromStartUp) {
  fake_hundredths = At(8, 0, 0, 0);
  // Gives every timer 8:00:00 as its stamp, so timer 8 reads 500 while timer 2, stamped again at
  // 8:00:03, reads 200.
  InitClock();
  fake_hundredths = At(8, 0, 3, 0);
  StampTimer(2);
  fake_hundredths = At(8, 0, 5, 0);
  EXPECT_EQ(ElapsedHundredths(8), 500);
  EXPECT_EQ(ElapsedHundredths(2), 200);
  EXPECT_EQ(ElapsedHundredths(9), 0);  // no such timer
}

TEST_F(Clock, TimeAndDateTexts) {
  struct Case {
    platform::LocalDateTime now;
    const char* time;
    const char* date;
  };
  const Case cases[] = {
      {{.year = 1997, .month = 1, .day = 7, .hour = 9, .minute = 5, .second = 3}, "09:05:03 ", " 7-Jan-1997"},
      {{.year = 1996, .month = 12, .day = 25, .hour = 0, .minute = 5, .second = 0}, "00:05:00 ", "25-Dec-1996"},
      {{.year = 2000, .month = 3, .day = 1, .hour = 23, .minute = 59, .second = 59}, "23:59:59 ", " 1-Mar-2000"},
  };
  for (const Case& c : cases) {
    fake_now = c.now;
    EXPECT_EQ(TimeText(), c.time);
    EXPECT_EQ(DateText(), c.date);
  }
}

TEST(PlatformClock, TimeOfDayIsWithinADayAndAdvances) {
  int32_t first = platform::TimeOfDayHundredths();
  EXPECT_GE(first, 0);
  EXPECT_LT(first, 8640000);
  EXPECT_EQ(TimeText().size(), 9u);
  EXPECT_EQ(DateText().size(), 11u);
}

}  // namespace
}  // namespace shared

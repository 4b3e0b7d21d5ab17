// The host's country settings, from a locale's facets.

#include <gtest/gtest.h>

#include "platform/dos/dos_services.h"

namespace platform {
namespace {

// The expected values write a number as 1,234.50, with / between the parts of a date and : between
// those of a time.
TEST(CountrySettings, ThePosixLocaleGivesTheUsSettings) {
  const CountrySettings c = CountrySettingsOfLocale("C");
  EXPECT_EQ(c.decimal, '.');
  EXPECT_EQ(c.thousands, ',');
  EXPECT_EQ(c.date, '/');
  EXPECT_EQ(c.time, ':');
  EXPECT_EQ(c.currency_decimals, 2);
}

// A locale name that cannot be found must still give usable separators, the same two as for C.
TEST(CountrySettings, AnUnknownLocaleKeepsTheDefaults) {
  const CountrySettings c = CountrySettingsOfLocale("xx_NOWHERE.UTF-8");
  EXPECT_EQ(c.decimal, '.');
  EXPECT_EQ(c.thousands, ',');
}

}  // namespace
}  // namespace platform

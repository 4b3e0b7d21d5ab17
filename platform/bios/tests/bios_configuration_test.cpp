// The host's ROM date, from the kernel's BIOS date.

#include <gtest/gtest.h>

#include "platform/bios/bios_configuration.h"

namespace platform {
namespace {

TEST(RomDate, KernelDateBecomesTheRomForm) {
  struct Case { const char* dmi; const char* rom; };
  const Case cases[] = {
      {"03/14/2019", "03/14/19"}, {"12/01/2006\n", "12/01/06"}, {"2019-03-14", ""}, {"3/4/2019", ""}, {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(RomDateOfDmiDate(c.dmi), c.rom) << c.dmi;
}

}  // namespace
}  // namespace platform

#include "uucode/progress_bar.h"

#include <gtest/gtest.h>

namespace uucode {
namespace {

TEST(ProgressBar, FilledCells) {
  struct Case {
    uint64_t size, processed;
    unsigned cells;
  };
  const Case cases[] = {
      {100, 0, 0},  {100, 1, 0},   {100, 2, 1},   {100, 99, 49},
      {100, 100, 50}, {100, 150, 50}, {0, 0, 50},
      {uint64_t{6} << 32, uint64_t{3} << 32, 25},  // beyond 32 bits
  };
  for (const auto& c : cases) EXPECT_EQ(ProgressBar::FilledCells(c.size, c.processed), c.cells) << c.size << " " << c.processed;
}

TEST(ProgressBar, RedrawsOnlyWhenTheFilledLengthChanges) {
  const char light = static_cast<char>(176), medium = static_cast<char>(177);
  ProgressBar bar;
  EXPECT_EQ(bar.Start(), std::string(50, light) + "\r");
  EXPECT_EQ(bar.Update(1000, 10), "");  // still no cell filled
  EXPECT_EQ(bar.Update(1000, 20), std::string(1, medium) + "\r");
  EXPECT_EQ(bar.Update(1000, 39), "");
  EXPECT_EQ(bar.Update(1000, 500), std::string(25, medium) + "\r");
  EXPECT_EQ(bar.Complete(), std::string(50, medium));
}

}  // namespace
}  // namespace uucode

/*
 * Checks the cell arithmetic by itself, then the redraws of a bar as progress jumps, and last a
 * bar fed one byte at a time. The later tests rely on an empty string meaning that nothing
 * changed.
 */
#include "uucode/progress_bar.h"

#include <gtest/gtest.h>

namespace uucode {
namespace {

TEST(ProgressBar, FilledCells) {
  struct Case {
    uint64_t size, processed;
    unsigned cells;
  };
  // Cells round down: 99 of 100 gives 4950 / 100 = 49, so only finished work shows a full bar.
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
  EXPECT_EQ(bar.Start(1000), std::string(50, light) + "\r");
  EXPECT_EQ(bar.NextCellAt(), 20u);
  EXPECT_EQ(bar.Update(19), "");  // still no cell filled
  EXPECT_EQ(bar.Update(20), std::string(1, medium) + "\r");
  EXPECT_EQ(bar.Update(39), "");
  // A jump over many cells gives one redraw, and the next threshold is counted from the new
  // length.
  EXPECT_EQ(bar.Update(500), std::string(25, medium) + "\r");
  EXPECT_EQ(bar.NextCellAt(), 520u);
  EXPECT_EQ(bar.Update(5000), std::string(50, medium) + "\r");
  EXPECT_EQ(bar.Update(6000), "");
  EXPECT_EQ(bar.Complete(), std::string(50, medium));
}

TEST(ProgressBar, EveryCellIsDrawnWhenProgressGoesInSmallSteps) {
  for (uint64_t size : {1u, 7u, 49u, 50u, 51u, 1000u, 4099u}) {
    ProgressBar bar;
    bar.Start(size);
    unsigned redraws = 0;
    for (uint64_t done = 1; done <= size; ++done) {
      const std::string redraw = bar.Update(done);
      if (!redraw.empty()) {
        ++redraws;
        // The carriage return at the end is not a cell.
        EXPECT_EQ(redraw.size() - 1, ProgressBar::FilledCells(size, done)) << size << " " << done;
      }
    }
    // Below 50 bytes each byte fills at least one cell, so size 7 gives 7 redraws; from 50 bytes
    // on, no cell is skipped.
    EXPECT_EQ(redraws, size >= 50 ? 50u : size) << size;
  }
}

}  // namespace
}  // namespace uucode

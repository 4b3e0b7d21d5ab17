/*
 * Checks the logo's cells and their copy on the screen of several fake adapters. A row holds
 * character and attribute bytes in turn, so cell n sits at bytes 2n and 2n + 1, and both tests
 * rely on that layout. The drawing test starts up the fake PC, fills it with a marker, draws, and
 * compares cell by cell.
 */
#include "shared/product_logo.h"

#include <gtest/gtest.h>

#include <set>

#include "shared/screen_cells.h"
#include "shared/startup.h"
#include "shared/tests/fake_pc.h"

namespace shared {
namespace {

using testing::FakeAdapter;
using testing::FakePc;

TEST(ProductLogo, UsesOnlyBlockCharactersAndItsFourColours) {
  const std::set<uint8_t> characters = {0xDC, 0xDF, 0xDB, 0xB0, 0xB1, 0xB2, ' '};
  const std::set<uint8_t> colours = {0x07, 0x08, 0x0F, 0x78};
  int letter_cells = 0;
  for (const LogoRow& row : ProductLogo()) {
    for (std::size_t i = 0; i < row.size(); i += 2) {
      EXPECT_TRUE(characters.contains(row[i])) << int{row[i]};
      EXPECT_TRUE(colours.contains(row[i + 1])) << int{row[i + 1]};
      if (row[i + 1] == 0x0F && row[i] != ' ') ++letter_cells;
    }
  }
  EXPECT_GT(letter_cells, 100);  // the name is drawn, not just a frame
}

TEST(ProductLogo, CopiedIntoRowsOneToEightCentredOnTheScreen) {
  struct Case {
    FakeAdapter adapter;
    uint8_t mode, cols;
    int first_col;
    bool retrace_wait;
  };
  // The left column is half the screen width minus 39: 80 columns give 40 - 39 = 1. The CGA case
  // is the one in which drawing must wait for the retrace.
  const Case cases[] = {
      {FakeAdapter::Vga, 3, 80, 1, false},
      {FakeAdapter::Mda, 7, 80, 1, false},   // the monochrome buffer at B000h
      {FakeAdapter::Vga, 3, 132, 27, false},  // 132 / 2 - 39
      {FakeAdapter::Cga, 3, 80, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int{c.cols});
    FakePc pc({.adapter = c.adapter, .video_mode = c.mode, .bios_cols = c.cols});
    StartUp();
    SetVideo(-1);
    pc.Fill('.', 0x1E);
    // The count starts at 0 here so that reads during start-up don't pass for part of the drawing.
    pc.retrace_reads = 0;
    DrawProductLogo();
    EXPECT_EQ(pc.retrace_reads > 0, c.retrace_wait);
    for (int row = 1; row <= kLogoRows; ++row) {
      const LogoRow& cells = ProductLogo()[static_cast<std::size_t>(row - 1)];
      for (int col = 0; col < kLogoCols; ++col) {
        ASSERT_EQ(pc.CharAt(c.first_col + col, row), cells[static_cast<std::size_t>(2 * col)]) << col << "," << row;
        ASSERT_EQ(pc.AttrAt(c.first_col + col, row), cells[static_cast<std::size_t>(2 * col + 1)]);
      }
      // Column 0 doesn't exist, so the left neighbour is checked when the logo starts further in.
      if (c.first_col > 1) {
        EXPECT_EQ(pc.CharAt(c.first_col - 1, row), '.');
      }
      if (c.first_col + kLogoCols <= 80) {  // the fake PC fills 80 columns
        EXPECT_EQ(pc.CharAt(c.first_col + kLogoCols, row), '.');
      }
    }
    EXPECT_EQ(pc.CharAt(c.first_col, kLogoRows + 1), '.');
  }
}

}  // namespace
}  // namespace shared

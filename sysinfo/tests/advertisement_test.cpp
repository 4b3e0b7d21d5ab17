/*
 * Draws the advertisement on an 80-column and a 132-column screen and reads the cells back, to
 * check that the logo moves to the centre while the text stays at fixed columns, and that the
 * attributes come from the colour scheme.
 */
#include "sysinfo/advertisement.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/machine/machine.h"
#include "shared/product_logo.h"
#include "shared/screen_cells.h"
#include "shared/startup.h"
#include "sysinfo/colour_scheme.h"
#include "sysinfo/tests/screen_reader.h"

namespace sysinfo {
namespace {

using testing::AttrAt;
using testing::CharAt;
using testing::TextAt;

TEST(Advertisement, LogoCentredOnAWideScreenTextKeepsItsColumns) {
  for (uint8_t cols : {uint8_t{80}, uint8_t{132}}) {
    SCOPED_TRACE(int{cols});
    platform::SelectMachine("ps2-mcga");
    shared::StartUp();
    shared::ColsOverride = cols;
    shared::SetVideo(-1);
    DrawAdvertisement(kNormalColours, false);
    // Gives 0 for 80 columns and 66 - 39 - 1 = 26 for 132.
    const int logo_left = cols / 2 - 39 - 1;  // zero-based
    for (int x = 0; x < shared::kLogoCols; ++x) {
      // The logo row holds two bytes for each cell, so the character of column x is at 2 * x.
      ASSERT_EQ(CharAt(logo_left + x, 0), shared::ProductLogo()[0][static_cast<std::size_t>(2 * x)]) << x;
    }
    EXPECT_EQ(TextAt(4, 10, 49), "It is one of the many unique features in VANTOREL");
    EXPECT_EQ(TextAt(0, 21, 62), "            (/M will force monochrome colours in this program)");
    EXPECT_EQ(AttrAt(4, 10), kNormalColours.choice_text);
    EXPECT_EQ(AttrAt(4, 14), kNormalColours.choice_frame);  // a bullet
    EXPECT_EQ(AttrAt(6, 14), kNormalColours.ad_headline);   // its feature
    EXPECT_EQ(CharAt(logo_left + 79, 3), ' ');               // the rest of the screen cleared
    shared::ColsOverride = 0;
  }
}

}  // namespace
}  // namespace sysinfo

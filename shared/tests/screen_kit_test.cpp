#include "shared/screen_kit.h"

#include <gtest/gtest.h>

#include "shared/mouse_kit.h"
#include "shared/screen_cells.h"
#include "shared/startup.h"
#include "shared/tests/fake_pc.h"

namespace shared {
namespace {

using testing::FakePc;
using testing::FakePcOptions;

class Kit : public ::testing::Test {
 protected:
  void SetUp() override {
    StartUp();
    SetVideo(-1);
    pc.Fill('.', 0x07);
  }
  FakePc pc;
};

TEST_F(Kit, ConsoleTextWrapsAndScrollsInsideTheTextWindow) {
  for (bool direct : {true, false}) {
    SCOPED_TRACE(direct);
    pc.Fill('.', 0x07);
    DirectScreen = direct;
    KitSetWindow(11, 3, 15, 4);  // five columns, two rows
    CurAttr = 0x1E;
    KitWrite("abcdefg\r\nxy\bz");  // wraps after five; CR LF on the last row scrolls; backspace
    EXPECT_EQ(pc.RowText(3, 10, 16), ".fg....");
    EXPECT_EQ(pc.RowText(4, 10, 16), ".xz   .");  // the row scrolled in is blank in CurAttr
    EXPECT_EQ(pc.RowAttrs(4, 13, 15), "1E1E1E");
    KitWriteLine("");
    EXPECT_EQ(pc.RowText(3, 10, 16), ".xz   .");
    EXPECT_EQ(pc.RowText(4, 10, 16), ".     .");
    EXPECT_EQ(pc.RowText(2, 10, 16), ".......");  // nothing outside the window moved
    EXPECT_EQ(KitWhereX(), 1);
    EXPECT_EQ(KitWhereY(), 2);
    DirectScreen = true;
  }
}

TEST_F(Kit, CursorPlacementStaysInsideTheWindow) {
  KitSetWindow(11, 3, 20, 8);
  KitGotoXY(3, 2);
  EXPECT_EQ(pc.cursor_col, 12);
  EXPECT_EQ(pc.cursor_row, 3);
  KitGotoXY(11, 1);  // outside: ignored
  EXPECT_EQ(KitWhereX(), 3);
  EXPECT_EQ(KitWhereY(), 2);
  KitSetWindow(0, 3, 90, 8);  // does not fit the screen: ignored
  EXPECT_EQ(KitWinMin, 2 << 8 | 10);
}

TEST_F(Kit, SoundProgramsTimerChannelTwo) {
  KitSound(1000);
  KitNoSound();
  ASSERT_EQ(pc.tones.size(), 2u);
  EXPECT_EQ(pc.tones[0].divisor, 1193);
  EXPECT_TRUE(pc.tones[0].on);
  EXPECT_FALSE(pc.tones[1].on);
}

TEST(MouseKit, WithoutADriverNothingIsCalled) {
  FakePc pc({.mouse_driver = false});
  StartUp();
  MouseShow(true);
  EXPECT_FALSE(MouseCursorVisible());
  EXPECT_EQ(pc.mouse_shows, 0);
}

TEST(MouseKit, ShowAndHideOnlyWhenTheStateChanges) {
  FakePc pc({.mouse_driver = true});
  StartUp();
  MouseHide();  // hidden after the reset already
  EXPECT_EQ(pc.mouse_hides, 0);
  MouseShow(true);
  MouseShow(true);
  EXPECT_EQ(pc.mouse_shows, 1);
  MouseShow(false);
  EXPECT_EQ(pc.mouse_hides, 1);
  EXPECT_FALSE(MouseCursorVisible());
}

}  // namespace
}  // namespace shared

// Mouse driver and code page answers of the host and the simulated machines.
#include <gtest/gtest.h>

#include "platform/bios/mouse_driver.h"
#include "platform/dos/code_page.h"
#include "platform/machine/machine.h"

namespace platform {
namespace {

// Compares two signs of a driver, the vector and the answer to a reset, which have to agree for
// every profile.
TEST(MouseDriver, HostHasNoDriverAndProfilesWithOneAnswer) {
  struct Case {
    const char* profile;
    bool driver;
    uint16_t buttons;
  };
  const Case cases[] = {
      // profile        driver  buttons
      {"host",         false, 0},
      {"xt-cga",       false, 0},
      {"486-vga-sb",   true,  2},
      {"pentium-vesa", true,  3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.profile);
    Machine& m = SelectMachine(c.profile);
    // A far pointer is null only when both of its words are, so offset and segment are checked
    // together.
    const bool vector_set = m.Memory().Read16(0, 0x33 * 4) != 0 || m.Memory().Read16(0, 0x33 * 4 + 2) != 0;
    EXPECT_EQ(vector_set, c.driver);
    // The registers start with AX = 0, which is the reset function; without a driver AX stays 0
    // and cannot be mistaken for FFFFh.
    Regs r;
    m.Intr(0x33, r);
    EXPECT_EQ(r.ax == 0xFFFF, c.driver);
    if (c.driver) {
      EXPECT_EQ(r.bx, c.buttons);
    }
  }
}

// The flag goes -1 after reset, 0, still 0, then -1 and -2 with the two hides, and back to -1 with
// one show.
TEST(MouseDriver, ShowAndHideNestLikeTheDriversCursorFlag) {
  Machine& m = SelectMachine("486-vga-sb");
  auto call = [&](uint16_t ax) {
    Regs r;
    r.ax = ax;
    m.Intr(0x33, r);
    return r;
  };
  // The cast turns FFFFh back into -1.
  auto flag = [&] { return static_cast<int16_t>(call(0x002A).ax); };
  call(0x0000);
  EXPECT_EQ(flag(), -1);  // hidden after reset
  call(0x0001);
  EXPECT_EQ(flag(), 0);
  call(0x0001);
  EXPECT_EQ(flag(), 0);  // show never goes past visible
  call(0x0002);
  call(0x0002);
  call(0x0001);
  EXPECT_EQ(flag(), -1);  // two hides need two shows
}

// Asks DOS for the active code page of the console through the generic IOCTL call. Carry clear
// means an answer, and xt-cga stands for machines that give none.
TEST(CodePage, QueryAnswersPerMachine) {
  struct Case {
    const char* profile;
    bool answers;
    uint16_t code_page;
  };
  const Case cases[] = {
      // profile        answers  code page
      {"host",         true,  437},
      {"at-ega",       true,  850},
      {"at-ega-mono",  true,  865},
      {"pentium-vesa", true,  863},
      {"xt-cga",       false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.profile);
    Machine& m = SelectMachine(c.profile);
    Regs r;
    r.ax = 0x440C;
    r.cx = 0x036A;
    r.ds = 0x3000;
    r.dx = 0x0010;
    // The answer belongs in the second word of the block at DS:DX, hence 0010h + 2. The filler is
    // none of the expected code pages, so a call that writes nothing cannot pass.
    m.Memory().Write16(0x3000, 0x0012, 0xAAAA);
    m.Intr(0x21, r);
    EXPECT_EQ(!r.carry(), c.answers);
    if (c.answers) {
      EXPECT_EQ(m.Memory().Read16(0x3000, 0x0012), c.code_page);
    }
  }
}

// A false result tells the caller that the request was not handled here; subfunction 00h shares AH
// = 44h with the query but is a different one.
TEST(CodePage, OtherIoctlsAreLeftToTheirOwner) {
  Machine& m = SelectMachine("host");
  Regs r;
  r.ax = 0x4400;
  EXPECT_FALSE(AnswerCodePageQuery(m, r));
}

}  // namespace
}  // namespace platform

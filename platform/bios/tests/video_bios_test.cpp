/*
 * Checks the video BIOS from the outside, through INT 10h calls, the status port, and reads of the
 * BIOS data area and the video buffer. Most tests run over several profiles, since what an adapter
 * leaves unanswered matters as much as what it answers: detection code tells adapters apart by
 * registers that stay unchanged. The last test follows a cell from the video buffer into the
 * picture that the renderer captures.
 */
#include "platform/bios/video_bios.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/machine/bios_data_area.h"
#include "platform/machine/machine.h"
#include "platform/machine/text_screen.h"
#include "platform/terminal/terminal_renderer.h"
#include "platform/terminal/terminal_size.h"

namespace platform {
namespace {

// Registers not given are zero, so a call without BX addresses display page 0.
Regs Call(Machine& m, uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
  Regs r;
  r.ax = ax;
  r.bx = bx;
  r.cx = cx;
  r.dx = dx;
  m.Intr(0x10, r);
  return r;
}

// What each adapter answers to the classification probes, in probe order.
struct ProbeCase {
  const char* profile;
  bool vga;      // AX=1C00h, CX=FFFFh gives AL = 1Ch
  bool mcga;     // AX=1200h, BL=32h gives AL = 12h
  bool ega;      // AH=12h, BX=FF10h, CX=FFFFh changes CX
  uint8_t bh;    // BH after that call
  uint8_t mode;  // video mode (INT 10h 0Fh)
};

// VGA answers the MCGA probe and the EGA probe too, so its row is true in all three columns; MCGA
// answers only its own.
TEST(VideoBios, AdaptersAnswerTheProbesOfTheirKind) {
  const ProbeCase cases[] = {
      // profile         VGA    MCGA   EGA    BH    mode
      {"xt-cga",       false, false, false, 0xFF, 3},
      {"xt-mda",       false, false, false, 0xFF, 7},
      {"at-ega",       false, false, true,  0,    3},
      {"at-ega-mono",  false, false, true,  1,    7},
      {"ps2-mcga",     false, true,  false, 0xFF, 3},
      {"486-vga-sb",   true,  true,  true,  0,    3},
      {"host",         true,  true,  true,  0,    3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.profile);
    Machine& m = SelectMachine(c.profile);
    EXPECT_EQ(Call(m, 0x1C00, 0, 0xFFFF).al() == 0x1C, c.vga);
    EXPECT_EQ(Call(m, 0x1200, 0x0032).al() == 0x12, c.mcga);
    // BH and CX go in as FFh and FFFFh, values the service never returns, so a change proves that
    // it answered.
    const Regs ega = Call(m, 0x1200, 0xFF10, 0xFFFF);
    EXPECT_EQ(ega.cx != 0xFFFF, c.ega);
    EXPECT_EQ(ega.bh(), c.bh);
    EXPECT_EQ(Call(m, 0x0F00).al(), c.mode);
  }
}

// The row byte is one less than the screen height: 42 for 43 rows, 49 for 50.
TEST(VideoBios, GeometryAndBufferFollowTheProfile) {
  struct Case {
    const char* profile;
    uint8_t rows_minus_one;  // 0040:0084 (MDA and CGA BIOSes leave it 0)
    uint16_t segment;
    uint16_t equipment_video;  // equipment word bits 4-5
  };
  const Case cases[] = {
      // profile        0084  buffer  equipment
      {"xt-cga",       0,    0xB800, 0x20},
      {"xt-mda",       0,    0xB000, 0x30},
      {"at-ega",       42,   0xB800, 0x20},
      {"486-vga-sb",   49,   0xB800, 0x20},
      {"pentium-vesa", 24,   0xB800, 0x20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.profile);
    Machine& m = SelectMachine(c.profile);
    EXPECT_EQ(m.Memory().Read8(bda::kSegment, bda::kRowsMinusOne), c.rows_minus_one);
    // Bits 4-5 hold the initial video mode: 20h is 80-column colour, 30h monochrome.
    EXPECT_EQ(m.Memory().Read16(bda::kSegment, bda::kEquipmentWord) & 0x30, c.equipment_video);
    EXPECT_EQ(Call(m, 0x0F00).ah(), 80);
    EXPECT_EQ(CurrentTextLayout(m).segment, c.segment);
    // A cleared screen: blanks in light grey on black.
    EXPECT_EQ(m.Memory().Read16(c.segment, 0), 0x0720);
  }
}

TEST(VideoBios, HostScreenIsTheTerminalsSize) {
  Machine& m = SelectMachine("host");
  const TextScreenLayout layout = CurrentTextLayout(m);
  // Without a terminal, as in an automated run, the host is expected to fall back to 80 by 25.
  const TerminalSize expected = QueryTerminalSize() ? HostScreenSize() : TerminalSize{80, 25};
  EXPECT_EQ(layout.columns, expected.columns);
  EXPECT_EQ(layout.rows, expected.rows);
  EXPECT_TRUE(layout.blink);
}

// Function 03h returns both values at once, so position and shape are set by separate calls and
// read back together.
TEST(VideoBios, CursorPositionAndShapeRoundTrip) {
  Machine& m = SelectMachine("xt-cga");
  Call(m, 0x0200, 0x0000, 0, 0x0C27);  // row 12, column 39
  Call(m, 0x0100, 0, 0x0007);
  const Regs r = Call(m, 0x0300);
  EXPECT_EQ(r.dx, 0x0C27);
  EXPECT_EQ(r.cx, 0x0007);
  EXPECT_EQ(m.Memory().Read16(bda::kSegment, bda::kCursorShape), 0x0007);
}

TEST(VideoBios, WritesAtTheCursorRepeatAndLeaveTheCursor) {
  // One colour and one monochrome profile, because their buffers are in different segments.
  for (const char* profile : {"xt-cga", "xt-mda"}) {
    SCOPED_TRACE(profile);
    Machine& m = SelectMachine(profile);
    const uint16_t segment = CurrentTextLayout(m).segment;
    Call(m, 0x0200, 0, 0, 0x0103);               // row 1, column 3
    Call(m, 0x09C4, 0x001E, 3);                  // three horizontal lines, yellow on blue
    Call(m, 0x0A41, 0, 1);                       // 'A' over the first, attribute kept
    // Row 1, column 3 is cell 83, at byte offset 166; neighbouring cells are two bytes apart.
    const uint16_t first = (1 * 80 + 3) * 2;
    EXPECT_EQ(m.Memory().Read16(segment, first), 0x1E41);
    EXPECT_EQ(m.Memory().Read16(segment, first + 2), 0x1EC4);
    EXPECT_EQ(m.Memory().Read16(segment, first + 4), 0x1EC4);
    // The fourth cell has to be blank still, which shows that the count of three was kept.
    EXPECT_EQ(m.Memory().Read16(segment, first + 6), 0x0720);
    EXPECT_EQ(Call(m, 0x0300).dx, 0x0103);
    // Reading at the cursor gives the attribute in AH and the character in AL, the same word as in
    // the buffer.
    EXPECT_EQ(Call(m, 0x0800).ax, 0x1E41);
  }
}

TEST(VideoBios, FortyColumnModeReportsFortyColumns) {
  Machine& m = SelectMachine("xt-cga");
  Call(m, 0x0001);
  const Regs r = Call(m, 0x0F00);
  EXPECT_EQ(r.al(), 1);
  EXPECT_EQ(r.ah(), 40);
  EXPECT_EQ(CurrentTextLayout(m).columns, 80);  // laid out as the screen layer clamps it
  Call(m, 0x0007);                              // no monochrome mode on a CGA
  // A refused mode changes nothing, so the 40-column mode set before is still reported.
  EXPECT_EQ(Call(m, 0x0F00).al(), 1);
}

TEST(VideoBios, BlinkOrBrightBackgroundOnlyFromEgaOn) {
  Machine& cga = SelectMachine("xt-cga");
  Call(cga, 0x1003, 0x0000);
  // Blinking is on after the mode set, and a CGA ignores the call that would turn it off.
  EXPECT_TRUE(CurrentTextLayout(cga).blink);
  Machine& ega = SelectMachine("at-ega");
  Call(ega, 0x1003, 0x0000);
  EXPECT_FALSE(CurrentTextLayout(ega).blink);
  Call(ega, 0x1003, 0x0001);
  EXPECT_TRUE(CurrentTextLayout(ega).blink);
}

// The information block has to land at the ES:DI of the caller, here 2000:0100, with the signature
// first and the version after it.
TEST(VideoBios, VesaInformationBlock) {
  Machine& m = SelectMachine("pentium-vesa");
  Regs r;
  r.ax = 0x4F00;
  r.es = 0x2000;
  r.di = 0x0100;
  m.Intr(0x10, r);
  EXPECT_EQ(r.ax, 0x004F);
  std::string signature;
  // The signature is four bytes without a terminator, so it is collected by count.
  for (uint16_t i = 0; i < 4; ++i) signature += static_cast<char>(m.Memory().Read8(0x2000, 0x0100 + i));
  EXPECT_EQ(signature, "VESA");
  EXPECT_EQ(m.Memory().Read8(0x2000, 0x0105), 2);  // major
  EXPECT_EQ(m.Memory().Read8(0x2000, 0x0104), 0);  // minor

  for (const char* without : {"xt-cga", "host"}) {
    Machine& n = SelectMachine(without);
    Regs q;
    q.ax = 0x4F00;
    n.Intr(0x10, q);
    // AL = 4Fh is the sign that a VESA function exists; without one AL keeps the 0 it was called
    // with.
    EXPECT_NE(q.al(), 0x4F) << without;
  }
}

// Models a program that waits for the display to go inactive and then reads once more to confirm
// it; both outcomes of that second read have to occur.
TEST(VideoBios, StatusPortShowsBothPhasesSoARetraceWaitEnds) {
  struct Case {
    const char* profile;
    uint16_t port;
  };
  for (const Case c : {Case{"xt-cga", kColorStatusPort}, Case{"xt-mda", kMonoStatusPort}, Case{"host", kColorStatusPort}}) {
    SCOPED_TRACE(c.profile);
    Machine& m = SelectMachine(c.profile);
    bool saw_set_after_clear = false;  // the confirming read can fail: the wait repeats
    bool saw_clear_twice = false;      // and it can succeed: the wait ends
    // Taken before the loop so that the first pass already has a value to compare with.
    uint8_t previous = m.In(c.port) & kStatusDisplayInactive;
    // Sixteen reads are two full cycles of the eight-read pattern, so every pair of neighbours
    // turns up, whatever the starting point.
    for (int i = 0; i < 16; ++i) {
      const uint8_t bit = m.In(c.port) & kStatusDisplayInactive;
      saw_set_after_clear |= previous == 0 && bit == 1;
      saw_clear_twice |= previous == 0 && bit == 0;
      previous = bit;
    }
    EXPECT_TRUE(saw_set_after_clear);
    EXPECT_TRUE(saw_clear_twice);
  }
}

// The renderer shows the buffer that the BIOS mode of the profile selects.
TEST(TerminalRenderer, PictureComesFromTheVideoBufferOfTheMode) {
  Machine& m = SelectMachine("xt-mda");
  // Row 1, column 2 is cell 82, so the byte offset is 164 here while the picture below is indexed
  // by 82.
  m.Memory().Write16(0xB000, (1 * 80 + 2) * 2, 0x70DB);
  const ScreenPicture p = CapturePicture(m);
  EXPECT_TRUE(p.monochrome);
  EXPECT_EQ(p.cells[1 * 80 + 2], 0x70DB);
  Machine& vga = SelectMachine("486-vga-sb");
  // The picture takes its height from the machine, not from a fixed 25 rows.
  EXPECT_EQ(CapturePicture(vga).rows, 50);
}

}  // namespace
}  // namespace platform

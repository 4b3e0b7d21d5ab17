#include "platform/terminal/terminal_renderer.h"

#include <gtest/gtest.h>

#include "platform/machine/bios_data_area.h"
#include "platform/machine/machine.h"

namespace platform {
namespace {

ScreenPicture Blank(uint16_t columns = 80, uint16_t rows = 25) {
  ScreenPicture p;
  p.columns = columns;
  p.rows = rows;
  p.cells.assign(static_cast<size_t>(columns) * rows, 0x0720);
  return p;
}

size_t Count(const std::string& text, std::string_view what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(TerminalRenderer, AttributesBecomeSgrColours) {
  struct Case {
    uint8_t attribute;
    bool monochrome;
    bool blink;
    const char* sgr;
  };
  const Case cases[] = {
      // attr  mono   blink  SGR
      {0x07, false, true,  "\x1b[0;37;40m"},     // light grey on black
      {0x1E, false, true,  "\x1b[0;93;44m"},     // yellow on blue
      {0x4F, false, true,  "\x1b[0;97;41m"},     // white on red
      {0x06, false, true,  "\x1b[0;33;40m"},     // brown
      {0x08, false, true,  "\x1b[0;90;40m"},     // dark grey
      {0x71, false, true,  "\x1b[0;34;47m"},     // blue on light grey
      {0xCE, false, true,  "\x1b[0;93;41;5m"},   // blinking yellow on red
      {0xCE, false, false, "\x1b[0;93;101m"},    // yellow on bright red
      {0x07, true,  true,  "\x1b[0;37;40m"},     // MDA normal
      {0x0F, true,  true,  "\x1b[0;97;40m"},     // MDA bright
      {0x01, true,  true,  "\x1b[0;37;40;4m"},   // MDA underline
      {0x70, true,  true,  "\x1b[0;30;47m"},     // MDA reverse
      {0x00, true,  true,  "\x1b[0;30;40m"},     // MDA invisible
      {0x87, true,  true,  "\x1b[0;37;40;5m"},   // MDA blinking
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SgrForAttribute(c.attribute, c.monochrome, c.blink), c.sgr)
        << std::hex << int(c.attribute) << (c.monochrome ? " mono" : "") << (c.blink ? "" : " bright");
  }
}

// NO_COLOR: the attribute by intensity, reverse video, underline and blink.
TEST(TerminalRenderer, WithoutColoursAttributesBecomeTextStyles) {
  struct Case {
    uint8_t attribute;
    bool monochrome;
    std::string sgr;
  };
  const Case cases[] = {
      {0x07, false, "\x1b[0m"},      {0x0F, false, "\x1b[0;1m"},    {0x08, false, "\x1b[0;2m"},
      {0x70, false, "\x1b[0;7m"},    {0x7F, false, "\x1b[0;1;7m"},  {0x30, false, "\x1b[0;7m"},  // any background
      {0x1E, false, "\x1b[0;1;7m"},  {0x00, false, "\x1b[0;8m"},    {0x87, false, "\x1b[0;5m"},
      {0x01, true,  "\x1b[0;4m"},    {0x70, true,  "\x1b[0;7m"},    {0x17, true,  "\x1b[0m"},   // MDA: no reverse
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SgrForAttribute(c.attribute, c.monochrome, true, false), c.sgr)
        << std::hex << int(c.attribute) << (c.monochrome ? " mono" : "");
  }
  TerminalRenderer r({}, nullptr, false);
  ScreenPicture p = Blank();
  p.cells[0] = 0x1E41;
  const std::string out = r.Update(p, 80, 25);
  EXPECT_EQ(out.find("\x1b[0;3"), std::string::npos) << "no foreground colour";
  EXPECT_EQ(out.find(";4"), std::string::npos) << "no background colour";
}

TEST(TerminalRenderer, FirstUpdateClearsAndDrawsGlyphsOfEveryByte) {
  ScreenPicture p = Blank();
  p.cells[0] = 0x07C9;   // double top-left corner
  p.cells[1] = 0x0701;   // smiley
  p.cells[2] = 0x077F;   // house
  p.cells[3] = 0x0700;   // NUL shows as a blank
  TerminalRenderer r;
  const std::string out = r.Update(p, 80, 25);
  EXPECT_NE(out.find("\x1b[2J"), std::string::npos);
  EXPECT_NE(out.find("\u2554\u263A\u2302 "), std::string::npos);
  EXPECT_EQ(Count(out, "\x1b[0;37;40m"), 1u);  // one colour for the whole screen
}

TEST(TerminalRenderer, OnlyChangedCellsAreWritten) {
  TerminalRenderer r;
  ScreenPicture p = Blank();
  r.Update(p, 80, 25);
  EXPECT_EQ(r.Update(p, 80, 25), "");  // nothing changed, nothing sent
  p.cells[2 * 80 + 9] = 0x1E41;        // column 10, row 3
  p.cells[2 * 80 + 10] = 0x1E42;
  p.cells[24 * 80 + 79] = 0x4F5A;      // the last cell
  const std::string out = r.Update(p, 80, 25);
  EXPECT_EQ(out,
            "\x1b[?25l"
            "\x1b[3;10H\x1b[0;93;44mAB"
            "\x1b[25;80H\x1b[0;97;41mZ");
}

TEST(TerminalRenderer, CellsBeyondTheTerminalAreNotWritten) {
  TerminalRenderer r;
  ScreenPicture p = Blank(80, 50);
  r.Update(p, 80, 50);
  p.cells[40 * 80] = 0x0741;
  p.cells[10 * 80] = 0x0742;
  const std::string out = r.Update(p, 80, 30);
  EXPECT_EQ(out.find('A'), std::string::npos);
  EXPECT_NE(out.find('B'), std::string::npos);
}

// A terminal shorter than the picture shows its rows from the view's first
// on; moving the view redraws, and a view past the end stops at the end.
TEST(TerminalRenderer, TheViewShowsThePicturesRowsFromItsFirst) {
  TerminalRenderer r;
  ScreenPicture p = Blank(80, 50);
  p.cells[30 * 80 + 4] = 0x0741;  // column 5, picture row 31
  p.cursor = {true, 6, 30, CursorStyle::Block};
  const std::string at_top = r.Update(p, 80, 25);
  EXPECT_EQ(at_top.find('A'), std::string::npos);
  EXPECT_EQ(at_top.find("\x1b[?25h"), std::string::npos) << "the cursor is out of view";
  const std::string moved = r.Update(p, 80, 25, 10);
  EXPECT_NE(moved.find("\x1b[2J"), std::string::npos);
  EXPECT_NE(moved.find("\x1b[21;1H    A"), std::string::npos);
  EXPECT_NE(moved.find("\x1b[21;7H"), std::string::npos);  // the cursor, in the view's rows
  EXPECT_EQ(r.Update(p, 80, 25, 10), "");
  const std::string past_end = r.Update(p, 80, 25, 40);
  EXPECT_NE(past_end.find("\x1b[6;1H    A"), std::string::npos) << "rows 26 to 50";
}

TEST(TerminalRenderer, CursorShapeFromTheBiosScanLines) {
  struct Case {
    const char* profile;
    uint16_t shape;
    const char* expected;  // nullptr: hidden
  };
  const Case cases[] = {
      // profile     shape    terminal cursor
      {"xt-cga",   0x0607, "\x1b[3 q"},   // underline
      {"xt-cga",   0x0007, "\x1b[1 q"},   // full block
      {"xt-cga",   0x0407, "\x1b[1 q"},   // half block
      {"xt-mda",   0x0B0C, "\x1b[3 q"},
      {"xt-mda",   0x000D, "\x1b[1 q"},
      {"xt-cga",   0x0E00, nullptr},      // start below end: the screen kit's HideCursor
      {"xt-cga",   0x2607, nullptr},      // bit 5 of the start line
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.profile + std::string(" ") + std::to_string(c.shape));
    Machine& m = SelectMachine(c.profile);
    m.Memory().Write16(bda::kSegment, bda::kCursorShape, c.shape);
    m.Memory().Write16(bda::kSegment, bda::kCursorPositions, 0x0304);  // row 3, column 4
    TerminalRenderer r;
    const std::string out = r.Update(CapturePicture(m), 80, 25);
    if (c.expected) {
      EXPECT_NE(out.find(std::string("\x1b[4;5H") + c.expected + "\x1b[?25h"), std::string::npos);
    } else {
      EXPECT_EQ(out.find("\x1b[?25h"), std::string::npos);
    }
  }
}

TEST(TerminalRenderer, LinuxConsoleGetsItsOwnCursorShapes) {
  struct Case {
    const char* term;
    uint16_t shape;
    const char* expected;
  };
  const Case cases[] = {
      // TERM            shape    sequence
      {"linux",          0x0007, "\x1b[?8c"},
      {"linux",          0x0607, "\x1b[?2c"},
      {"linux-16color",  0x0607, "\x1b[?2c"},
      {"xterm-256color", 0x0607, "\x1b[3 q"},
      {nullptr,          0x0007, "\x1b[1 q"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.term ? c.term : "no TERM");
    ScreenPicture p = Blank();
    p.cursor = {true, 0, 0, c.shape == 0x0007 ? CursorStyle::Block : CursorStyle::Underline};
    TerminalRenderer r(TerminalDialect::FromTerm(c.term));
    EXPECT_NE(r.Update(p, 80, 25).find(c.expected), std::string::npos);
  }
}

}  // namespace
}  // namespace platform

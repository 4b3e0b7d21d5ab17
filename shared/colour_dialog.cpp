/*
 * Runs a modal loop in a pop-up window that turns key presses into a text attribute. A Selection
 * holds foreground, background and blink apart, and its methods map it both to the attribute byte
 * and to its place in the grid. Each pass draws what depends on the selection, waits for a key,
 * puts the plain square back over the mark and then lets the key end the loop or change the
 * selection. After the start the whole grid is redrawn only when blink is toggled.
 */
#include "shared/colour_dialog.h"

#include <string>

#include "shared/format.h"
#include "shared/key_reader.h"
#include "shared/screen_cells.h"
#include "shared/screen_kit.h"
#include "shared/window_stack.h"

namespace shared {

namespace {

// Window size including the frame; the interior is 20 x 15.
constexpr uint8_t kWidth = 22;
constexpr uint8_t kHeight = 17;
constexpr uint8_t kFrameStyle = 3;
constexpr uint8_t kTitleAttr = 0x1E;
constexpr std::string_view kTitle = " Select color ";

// Interior places (window-relative, 1-based). Grid column j + 3, row i + 4
// holds foreground j on background i.
constexpr uint8_t kGridLeft = 3;
constexpr uint8_t kGridTop = 4;
constexpr uint8_t kGridRight = kGridLeft + 15;
constexpr uint8_t kGridBottom = kGridTop + 7;
constexpr uint8_t kSampleRow = 2;
constexpr uint8_t kDownArrowRow = kGridTop - 1;
constexpr uint8_t kUpArrowRow = kGridBottom + 1;
constexpr uint8_t kRightArrowCol = kGridLeft - 1;
constexpr uint8_t kLeftArrowCol = kGridRight + 1;
constexpr uint8_t kHelpRow = 13;
constexpr uint8_t kValueRow = 14;

// Characters of code page 437.
constexpr char kSquare = '\xFE';
constexpr char kCurrentMark = '\x0F';
constexpr char kUpArrow = '\x18';
constexpr char kDownArrow = '\x19';
constexpr char kRightArrow = '\x1A';
constexpr char kLeftArrow = '\x1B';

constexpr uint8_t kBlinkBit = 0x80;

struct Selection {
  uint8_t fg = 0;  // 0..15
  uint8_t bg = 0;  // 0..7
  bool blink = false;

  // The fields must stay within their ranges, since they are added without masking: foreground 7,
  // background 1 and blink give 7 + 16 + 128 = 151 (97h).
  uint8_t Attribute() const { return static_cast<uint8_t>(fg + 16 * bg + (blink ? kBlinkBit : 0)); }
  uint8_t Col() const { return static_cast<uint8_t>(kGridLeft + fg); }
  uint8_t Row() const { return static_cast<uint8_t>(kGridTop + bg); }
};

// Adding count before the second remainder is needed because C++ keeps the sign: -1 of 16 gives -1
// + 16 = 15, and 16 gives 0.
uint8_t Wrap(int value, int count) { return static_cast<uint8_t>((value % count + count) % count); }

std::string Cell(char character) { return std::string(1, character); }

void DrawGrid(bool blink) {
  for (uint8_t bg = 0; bg < 8; ++bg) {
    for (uint8_t fg = 0; fg < 16; ++fg) {
      const Selection cell{fg, bg, blink};
      WriteAtAttr(cell.Col(), cell.Row(), cell.Attribute(), Cell(kSquare));
    }
  }
}

// Everything that follows the selection: the mark, the sample, the value
// line and the four arrows that point at the current column and row.
void DrawSelection(const Selection& s, uint8_t text_attr) {
  const uint8_t a = s.Attribute();
  WriteAtAttr(s.Col(), s.Row(), a, Cell(kCurrentMark));
  WriteAtAttr(1, kSampleRow, a, "    Sample color    ");
  // Sixteen blanks, columns 3 to 18, wipe the arrow of the previous column before the new one is
  // written.
  const std::string blanks(kGridRight - kGridLeft + 1, ' ');
  WriteAtAttr(kGridLeft, kValueRow, text_attr, ColourValueLine(a));
  WriteAtAttr(kGridLeft, kDownArrowRow, text_attr, blanks);
  WriteAtAttr(s.Col(), kDownArrowRow, text_attr, Cell(kDownArrow));
  WriteAtAttr(kGridLeft, kUpArrowRow, text_attr, blanks);
  WriteAtAttr(s.Col(), kUpArrowRow, text_attr, Cell(kUpArrow));
  for (uint8_t row = kGridTop; row <= kGridBottom; ++row) {
    WriteAtAttr(kRightArrowCol, row, text_attr, " ");
    WriteAtAttr(kLeftArrowCol, row, text_attr, " ");
  }
  WriteAtAttr(kRightArrowCol, s.Row(), text_attr, Cell(kRightArrow));
  WriteAtAttr(kLeftArrowCol, s.Row(), text_attr, Cell(kLeftArrow));
}

// Space accepts the choice just as Enter does; the caller tells them apart by the returned code.
bool EndsDialog(uint16_t key_code) { return key_code == key::kEnter || key_code == key::kEsc || key_code == ' '; }

void ActOn(uint16_t key_code, Selection& s) {
  switch (key_code) {
    case key::kHome:
      s.fg = 0;
      s.bg = 0;
      break;
    case key::kUp:
      s.bg = Wrap(s.bg - 1, 8);
      break;
    case key::kDown:
      s.bg = Wrap(s.bg + 1, 8);
      break;
    case key::kRight:
      s.fg = Wrap(s.fg + 1, 16);
      break;
    case key::kLeft:
      s.fg = Wrap(s.fg - 1, 16);
      break;
    case 'B':
    case 'b':
      s.blink = !s.blink;
      // The squares carry the blink bit, so all 128 must be repainted; the next DrawSelection
      // writes the mark again.
      DrawGrid(s.blink);
      break;
    default:
      break;
  }
}

}  // namespace

uint16_t SelectColour(uint8_t left, uint8_t top, uint8_t frame_attr, uint8_t text_attr, uint8_t& attribute) {
  const uint8_t start = attribute;
  Selection s;
  s.blink = (attribute & kBlinkBit) != 0;
  // With bit 7 left in, the division by 16 below could give a background up to 15 and a row below
  // the grid; 9Eh becomes 1Eh, foreground 14 on background 1.
  attribute &= static_cast<uint8_t>(~kBlinkBit);

  OpenWindow(left, top, static_cast<uint8_t>(left + kWidth - 1), static_cast<uint8_t>(top + kHeight - 1), frame_attr,
             text_attr, kFrameStyle, static_cast<uint8_t>(Shadow::Solid), kTitleAttr, kTitle);
  HideCursor();
  WriteAtAttr(1, kHelpRow, text_attr, " B-Blink/Intensity ");
  DrawGrid(s.blink);
  s.fg = attribute % 16;
  s.bg = static_cast<uint8_t>(attribute / 16);

  uint16_t key_code = 0;
  for (;;) {
    DrawSelection(s, text_attr);
    KitGotoXY(s.Col(), s.Row());
    key_code = ReadKeyCode();
    // Done before the key is acted on, while s still names the old cell; otherwise the mark would
    // stay behind there.
    WriteAtAttr(s.Col(), s.Row(), s.Attribute(), Cell(kSquare));
    if (EndsDialog(key_code)) break;
    ActOn(key_code, s);
  }
  // Esc gives the caller's value back whole, its blink bit included.
  attribute = key_code == key::kEsc ? start : s.Attribute();
  CloseWindow();
  return key_code;
}

std::string ColourValueLine(uint8_t attribute) {
  return BinText(attribute) + "," + HexText2(attribute) + "h," + NumTextW(attribute, 3);
}

}  // namespace shared

/*
 * Reads and writes text cells either straight in video memory or through INT 10h, as
 * `DirectScreen` selects, and builds strings, boxes and frames on top of that. InitWindows must
 * run before SetVideo, because adapter detection relies on the video mode it stores. Strings and
 * fills take their colour from the shared `CurAttr`, which the variants with an attribute
 * parameter change for later calls too. Through the BIOS each cell access also moves the text
 * cursor, so a caller that needs its position must set it again.
 */
#include "shared/screen_cells.h"

#include <algorithm>
#include <string>

#include "platform/machine/bios_data_area.h"
#include "platform/machine/machine.h"
#include "platform/terminal/terminal_session.h"
#include "shared/format.h"
#include "shared/screen_kit.h"
#include "shared/window_stack.h"

namespace shared {

namespace {

// Frame characters, code page 437.
//                                  TL    TR    BL    BR    hor   ver   right left (title marks)
constexpr std::array<FrameStyle, kFrameStyles> kFullFrameSet = {{
    {0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20},  // 0 blanks
    {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3, 0xC3, 0xB4},  // 1 single
    {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA, 0xCC, 0xB9},  // 2 double
    {0xD5, 0xB8, 0xD4, 0xBE, 0xCD, 0xB3, 0xC6, 0xB5},  // 3 double horizontal, single vertical
    {0xD6, 0xB7, 0xD3, 0xBD, 0xC4, 0xBA, 0xC7, 0xB6},  // 4 single horizontal, double vertical
    {0x2A, 0x2A, 0x2A, 0x2A, 0x2D, 0x7C, 0x7C, 0x7C},  // 5 asterisks, hyphens, bars
    {0xC4, 0xC4, 0xC4, 0xC4, 0xC4, 0x20, 0xC3, 0xB4},  // 6 single lines above and below
    {0xCD, 0xCD, 0xCD, 0xCD, 0xCD, 0x20, 0xC6, 0xB5},  // 7 double lines above and below
}};
// Without the mixed single/double characters, for code pages that lack them.
constexpr std::array<FrameStyle, kFrameStyles> kReducedFrameSet = {{
    {0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20},  // 0
    {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3, 0xC3, 0xB4},  // 1
    {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA, 0xCC, 0xB9},  // 2
    {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3, 0xC3, 0xB4},  // 3 as single
    {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA, 0xCC, 0xB9},  // 4 as double
    {0x2A, 0x2A, 0x2A, 0x2A, 0x2D, 0x7C, 0x7C, 0x7C},  // 5
    {0xC4, 0xC4, 0xC4, 0xC4, 0xC4, 0x20, 0xC3, 0xB4},  // 6
    {0xCD, 0xCD, 0xCD, 0xCD, 0xCD, 0x20, 0xCC, 0xB9},  // 7 with double-line title marks
}};

constexpr int kMaxFrameLine = 132;
constexpr uint16_t kCgaStatusPort = 0x3DA;
constexpr uint8_t kCgaRetraceBit = 0x01;
// A port that never shows the bit clear (no CGA behind it) must not hang the program.
constexpr int kRetraceReadLimit = 65536;
// Scratch memory of the program for buffers handed to DOS services.
constexpr uint16_t kDosBufferSegment = 0x9F00;

platform::Machine& M() { return platform::TheMachine(); }

platform::Regs Video(platform::Regs r) {
  M().Intr(0x10, r);
  return r;
}

// The sum is cut to 8 bits; with origin 10, window column 1 is screen column 11.
uint8_t AbsCol(uint8_t col) { return InWindow ? static_cast<uint8_t>(col + WindowOriginX) : col; }
uint8_t AbsRow(uint8_t row) { return InWindow ? static_cast<uint8_t>(row + WindowOriginY) : row; }

// BIOS cursor of page 0 to the (absolute, 1-based) cell.
void BiosCursorTo(uint8_t abs_col, uint8_t abs_row) {
  platform::Regs r;
  r.set_ah(0x02);
  r.set_dl(static_cast<uint8_t>(abs_col - 1));
  r.set_dh(static_cast<uint8_t>(abs_row - 1));
  Video(r);
}

// Function 08h reads at the cursor, hence the move first; the attribute comes back in the high
// byte, the character in the low one.
uint16_t BiosReadCell(uint8_t col, uint8_t row) {
  BiosCursorTo(AbsCol(col), AbsRow(row));
  platform::Regs r;
  r.set_ah(0x08);
  return Video(r).ax;
}

// Function 09h writes `count` copies of one character at the cursor and does not advance it, so
// each call positions the cursor itself.
void BiosWriteCells(uint8_t col, uint8_t row, uint8_t character, uint8_t attribute, uint16_t count) {
  BiosCursorTo(AbsCol(col), AbsRow(row));
  platform::Regs r;
  r.set_ah(0x09);
  r.set_al(character);
  r.set_bl(attribute);
  r.cx = count;
  Video(r);
}

void BeforeDirectWrite() {
  if (SnowWait) WaitRetrace();
}

// Low byte character, high byte attribute: 'A' (0x41) in attribute 0x1F gives 0x1F41, stored
// character first as video memory expects.
uint16_t CellWord(uint8_t character) { return static_cast<uint16_t>(CurAttr << 8 | character); }

}  // namespace

// `n` must be 1 to 8, as it indexes the style directly once 1 is taken off.
uint8_t FrameChar(uint8_t style, int n) {
  return FrameChars[style < kFrameStyles ? style : 0][static_cast<std::size_t>(n - 1)];
}

// 865 is the only value that selects the full set, so InitWindows passes it for the whole group of
// code pages it accepts, including 0 for unknown.
void SelectFrameSet(uint16_t code_page) { FrameChars = code_page == 865 ? kFullFrameSet : kReducedFrameSet; }

void QueryCodePage() {
  auto& memory = M().Memory();
  for (uint16_t i = 0; i < 4; ++i) memory.Write8(kDosBufferSegment, i, 0);
  platform::Regs r;
  // Generic IOCTL for the console (category 03h, function 6Ah): the buffer receives a length word,
  // then the active code page at offset 2.
  r.ax = 0x440C;
  r.bx = 0;
  r.set_ch(0x03);
  r.set_cl(0x6A);
  r.ds = kDosBufferSegment;
  r.dx = 0;
  r.set_carry(true);  // without a DOS service the call reads as failed
  M().Intr(0x21, r);
  if (!r.carry()) CodePage = memory.Read16(kDosBufferSegment, 2);
}

void InitWindows() {
  CodePage = 0;  // what a refused query leaves
  QueryCodePage();
  switch (CodePage) {
    case 865:
    case 863:
    case 860:
    case 437:
    case 0:
      SelectFrameSet(865);
      break;
    default:
      SelectFrameSet(850);
  }
  RowsOverride = 0;
  ColsOverride = 0;
  InitWindowStack();
  platform::Regs r;
  r.set_ah(0x0F);
  VideoMode = Video(r).al();
  VideoSegment = VideoMode == 7 ? platform::memmap::kMonoVideoSegment : platform::memmap::kColorVideoSegment;
  InWindow = false;
  ScreenOutput = true;
  WindowOriginX = 0;
  WindowOriginY = 0;
}

// -1 detects the adapter and keeps the segment from InitWindows; 0 forces the mono segment and
// other values the colour one, leaving `AdapterType` as it was.
void SetVideo(int16_t mode) {
  if (mode == -1) {
    DetectAdapter();
  } else {
    VideoSegment = mode == 0 ? platform::memmap::kMonoVideoSegment : platform::memmap::kColorVideoSegment;
  }
  // Needs the adapter type and segment settled above, since it derives the row count from one and
  // passes the other to the screen kit.
  ReadScreenSize();
  SnowWait = AdapterType == static_cast<uint8_t>(Adapter::Cga);
  // From here on the terminal shows the video buffer (without a terminal
  // the drawing goes on unseen). A tool whose last screen must stay asks
  // for the normal screen itself before this.
  (void)platform::BeginFullScreen();
}

// Probes from newest to oldest, because a newer adapter also answers the older calls. The first
// two calls count as supported when AL echoes the function number.
void DetectAdapter() {
  platform::Regs r;
  r.ax = 0x1C00;
  r.cx = 0xFFFF;
  if (Video(r).al() == 0x1C) {
    AdapterType = static_cast<uint8_t>(Adapter::Vga);
    return;
  }
  r = {};
  r.ax = 0x1200;
  r.set_bl(0x32);
  if (Video(r).al() == 0x12) {
    AdapterType = static_cast<uint8_t>(Adapter::Mcga);
    return;
  }
  r = {};
  r.set_ah(0x12);
  // BH and CX start at values a real answer replaces: CX still 0xFFFF means no EGA BIOS. BH then
  // tells colour (0) from mono (1) and must agree with the current mode.
  r.bx = 0xFF10;
  r.cx = 0xFFFF;
  platform::Regs ega = Video(r);
  bool mono = VideoMode == 7;
  if (ega.cx != 0xFFFF && ((ega.bh() == 0 && !mono) || (ega.bh() == 1 && mono))) {
    AdapterType = static_cast<uint8_t>(Adapter::Ega);
    return;
  }
  AdapterType = static_cast<uint8_t>(mono ? Adapter::Monochrome : Adapter::Cga);
}

void ReadScreenSize() {
  platform::Regs r;
  r.set_ah(0x0F);
  uint8_t cols = ColsOverride != 0 ? ColsOverride : Video(r).ah();
  HalfCols = static_cast<uint8_t>(cols / 2);
  int rows = RowsOverride;
  if (rows == 0) {
    // Adapters up to CGA have no rows byte in the BIOS data area, so they count as 25 rows; for
    // the others a stored 24 means 25.
    bool fixed_25 = AdapterType <= static_cast<uint8_t>(Adapter::Cga);
    rows = fixed_25 ? 25 : M().Memory().Read8(platform::bda::kSegment, platform::bda::kRowsMinusOne) + 1;
  }
  ScreenRows = static_cast<uint8_t>(std::clamp(rows, 25, 100));
  ScreenCols = static_cast<uint8_t>(std::clamp<int>(cols, 80, 200));
  KitReinit(ScreenCols, ScreenRows, VideoSegment);
}

void ClearScreen() {
  bool was_in_window = InWindow;
  InWindow = false;
  FillBox(1, 1, ScreenCols, ScreenRows, ' ');
  InWindow = was_in_window;
  KitGotoXY(1, 1);
}

// Two bytes per cell: on 80 columns, column 5 of row 2 outside a window is ((2 - 1) * 80 + 5 - 1)
// * 2 = 168.
uint16_t CellOffset(uint8_t col, uint8_t row) {
  return static_cast<uint16_t>(((AbsRow(row) - 1) * ScreenCols + AbsCol(col) - 1) * 2);
}

void WaitRetrace() {
  // Wait for bit 0 clear, then confirm with a second read (with interrupts
  // off on a PC) so that the store that follows still falls in the gap.
  for (int reads = 0; reads < kRetraceReadLimit; ++reads) {
    if ((M().In(kCgaStatusPort) & kCgaRetraceBit) != 0) continue;
    if ((M().In(kCgaStatusPort) & kCgaRetraceBit) == 0) return;
  }
}

uint8_t ReadCharAt(uint8_t col, uint8_t row) {
  if (DirectScreen) return M().Memory().Read8(VideoSegment, CellOffset(col, row));
  return static_cast<uint8_t>(BiosReadCell(col, row) & 0xFF);
}

uint8_t ReadAttrAt(uint8_t col, uint8_t row) {
  if (DirectScreen) return M().Memory().Read8(VideoSegment, static_cast<uint16_t>(CellOffset(col, row) + 1));
  return static_cast<uint8_t>(BiosReadCell(col, row) >> 8);
}

// Directly, only the character byte changes; the BIOS function writes both bytes, so there the
// cell also takes `CurAttr`.
void WriteCharAt(uint8_t col, uint8_t row, uint8_t character) {
  if (!ScreenOutput) return;
  if (DirectScreen) {
    BeforeDirectWrite();
    M().Memory().Write8(VideoSegment, CellOffset(col, row), character);
    return;
  }
  BiosWriteCells(col, row, character, CurAttr, 1);
}

void SetAttrAt(uint8_t col, uint8_t row, uint8_t attribute) {
  if (!ScreenOutput) return;
  if (DirectScreen) {
    BeforeDirectWrite();
    M().Memory().Write8(VideoSegment, static_cast<uint16_t>(CellOffset(col, row) + 1), attribute);
    return;
  }
  // Function 09h has no attribute-only form, so the character is read back and written again.
  BiosWriteCells(col, row, ReadCharAt(col, row), attribute, 1);
}

void SetAttrBox(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom, uint8_t attribute) {
  if (left > right || top > bottom) return;
  // The counters are int because an 8-bit one could never pass a right or bottom edge of 255.
  for (int col = left; col <= right; ++col) {
    for (int row = top; row <= bottom; ++row) {
      SetAttrAt(static_cast<uint8_t>(col), static_cast<uint8_t>(row), attribute);
    }
  }
}

void FillRow(uint8_t col, uint8_t row, uint8_t character, uint8_t count) {
  if (!ScreenOutput || count == 0) return;
  if (DirectScreen) {
    BeforeDirectWrite();
    auto& memory = M().Memory();
    uint16_t offset = CellOffset(col, row);
    for (int i = 0; i < count; ++i, offset = static_cast<uint16_t>(offset + 2)) {
      memory.Write16(VideoSegment, offset, CellWord(character));
    }
    return;
  }
  BiosWriteCells(col, row, character, CurAttr, count);
}

void FillBox(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom, uint8_t character) {
  if (left > right) return;
  for (int row = top; row <= bottom; ++row) {
    FillRow(left, static_cast<uint8_t>(row), character, static_cast<uint8_t>(right - left + 1));
  }
}

// Unlike in FillBox, an inverted box is not skipped but shrinks to its right column or bottom row:
// left 10, right 5 fills column 5 alone.
void FillBoxAttr(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom, uint8_t attribute, uint8_t character) {
  CurAttr = attribute;
  if (right < left) left = right;
  if (bottom < top) top = bottom;
  FillBox(left, top, right, bottom, character);
}

void WriteAt(uint8_t col, uint8_t row, std::string_view text) {
  if (!ScreenOutput) return;
  // Outside windows a string ends in the screen's last column; inside one,
  // in the last column of the screen kit's text window (its interior).
  int last_col = InWindow ? KitCornerCol(KitWinMax) + 1 : ScreenCols;
  // Cells left including `col`: from column 78 of 80, three. A start past the last column gives 0
  // and nothing is written.
  int room = std::max(0, last_col + 1 - AbsCol(col));
  if (text.size() > static_cast<std::size_t>(room)) text = text.substr(0, static_cast<std::size_t>(room));
  if (text.empty()) return;
  if (DirectScreen) {
    BeforeDirectWrite();
    auto& memory = M().Memory();
    uint16_t offset = CellOffset(col, row);
    for (char c : text) {
      memory.Write16(VideoSegment, offset, CellWord(static_cast<uint8_t>(c)));
      offset = static_cast<uint16_t>(offset + 2);
    }
    return;
  }
  // Function 09h can only repeat one character, so a string needs a call per cell.
  for (char c : text) {
    BiosWriteCells(col++, row, static_cast<uint8_t>(c), CurAttr, 1);
  }
}

void WriteAtAttr(uint8_t col, uint8_t row, uint8_t attribute, std::string_view text) {
  CurAttr = attribute;
  WriteAt(col, row, text);
}

void WriteCodedAt(uint8_t col, uint8_t row, std::string_view text) {
  auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '^' && i + 1 < text.size() && is_digit(text[i + 1])) {
      // Takes up to three digits greedily, so a digit meant as text needs a padded code: "^145"
      // sets 145, "^0145" sets 14 and writes 5.
      std::size_t digits = 1;
      while (digits < 3 && i + 1 + digits < text.size() && is_digit(text[i + 1 + digits])) ++digits;
      CurAttr = static_cast<uint8_t>(TextNum(text.substr(i + 1, digits)) & 0xFF);
      i += 1 + digits;
      continue;
    }
    // Attribute first: the direct character write leaves the colour alone, so it must already be
    // there.
    SetAttrAt(col, row, CurAttr);
    WriteCharAt(col, row, static_cast<uint8_t>(text[i]));
    ++col;
    ++i;
  }
}

void SetCursorShape(uint8_t start_line, uint8_t end_line) {
  platform::Regs r;
  r.set_ah(0x01);
  r.set_ch(start_line);
  r.set_cl(end_line);
  Video(r);
}

void GetCursorShape(uint8_t& start_line, uint8_t& end_line) {
  platform::Regs r;
  r.set_ah(0x0F);
  uint8_t page = Video(r).bh();
  r = {};
  r.set_ah(0x03);
  r.set_bh(page);
  platform::Regs out = Video(r);
  start_line = out.ch() & 0x0F;
  end_line = out.cl() & 0x0F;
}

void HideCursor() { SetCursorShape(14, 0); }

// Takes absolute screen positions, whatever `InWindow` or the kit's text window say.
void SetCursorPos(uint8_t col, uint8_t row) { BiosCursorTo(col, row); }

void DrawFrame(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom, uint8_t attribute, uint8_t style, bool clear) {
  CurAttr = attribute;
  auto ch = [&](int n) { return static_cast<char>(FrameChar(style, n)); };
  const std::size_t inner = static_cast<std::size_t>(std::max(0, right - left - 1));
  auto cut = [](std::string text) {
    if (text.size() > kMaxFrameLine) text.resize(kMaxFrameLine);
    return text;
  };
  const std::string rule(inner, ch(5));
  WriteAt(left, top, cut(ch(1) + rule + ch(2)));
  // With `clear` each middle row is written whole, blanking the inside; otherwise only the two
  // sides are, and the contents stay.
  for (int row = top + 1; row < bottom; ++row) {
    auto r = static_cast<uint8_t>(row);
    if (clear) {
      WriteAt(left, r, cut(AppendBlanks(std::string(1, ch(6)), static_cast<int>(inner)) + ch(6)));
    } else {
      WriteAt(left, r, std::string(1, ch(6)));
      WriteAt(right, r, std::string(1, ch(6)));
    }
  }
  WriteAt(left, bottom, cut(ch(3) + rule + ch(4)));
}

}  // namespace shared

/*
 * Implements console output, cursor, keyboard and speaker on top of a simulated PC's BIOS
 * services, memory and ports. Text output reads the BIOS cursor once, tracks the position itself
 * inside the text window, and stores it back at the end. Cells pass through one pair of read and
 * write helpers that choose between video memory and BIOS calls. The geometry set by `KitReinit`
 * feeds both the cell addresses and the window limits, so it has to match the real screen before
 * anything is drawn.
 */
#include "shared/screen_kit.h"

#include "platform/machine/bios_data_area.h"
#include "platform/machine/machine.h"
#include "platform/terminal/wait.h"

namespace shared {

namespace {

uint8_t screen_cols = 80;
uint8_t screen_rows = 25;
uint16_t video_segment = platform::memmap::kColorVideoSegment;

constexpr uint8_t Col(uint16_t corner) { return KitCornerCol(corner); }
constexpr uint8_t Row(uint16_t corner) { return KitCornerRow(corner); }
// Column 79 and row 24 pack to 0x184F.
constexpr uint16_t Corner(uint8_t col, uint8_t row) { return static_cast<uint16_t>(row << 8 | col); }

struct CursorPos {
  uint8_t col, row;  // zero-based, absolute
};

// INT 10h function 03h returns the column in DL and the row in DH; page 0 is used throughout.
CursorPos BiosCursor() {
  platform::Regs r;
  r.set_ah(0x03);
  r.set_bh(0);
  platform::TheMachine().Intr(0x10, r);
  return {r.dl(), r.dh()};
}

void SetBiosCursor(CursorPos pos) {
  platform::Regs r;
  r.set_ah(0x02);
  r.set_bh(0);
  r.set_dl(pos.col);
  r.set_dh(pos.row);
  platform::TheMachine().Intr(0x10, r);
}

// On 80 columns the last cell of row 24 is (24 * 80 + 79) * 2 = 3998.
uint16_t CellOffset0(CursorPos pos) { return static_cast<uint16_t>((pos.row * screen_cols + pos.col) * 2); }

// One cell (character in the low byte, attribute in the high byte).
uint16_t GetCell(CursorPos pos) {
  if (DirectScreen) return platform::TheMachine().Memory().Read16(video_segment, CellOffset0(pos));
  // The BIOS reads and writes at its cursor, so this path moves it; `KitWrite` sets the final
  // position when it is done.
  SetBiosCursor(pos);
  platform::Regs r;
  r.set_ah(0x08);
  r.set_bh(0);
  platform::TheMachine().Intr(0x10, r);
  return r.ax;
}

void PutCell(CursorPos pos, uint16_t cell) {
  if (DirectScreen) {
    platform::TheMachine().Memory().Write16(video_segment, CellOffset0(pos), cell);
    return;
  }
  SetBiosCursor(pos);
  platform::Regs r;
  r.set_ah(0x09);
  r.set_al(static_cast<uint8_t>(cell & 0xFF));
  r.set_bh(0);
  r.set_bl(static_cast<uint8_t>(cell >> 8));
  // One copy of the character. Function 09h does not advance the cursor, so callers keep their own
  // position.
  r.cx = 1;
  platform::TheMachine().Intr(0x10, r);
}

uint16_t Blank() { return static_cast<uint16_t>(CurAttr << 8 | ' '); }

// Moves the text window's rows up by one and blanks its last row.
void ScrollWindowUp() {
  // Goes top down so that each row is read before it is overwritten. In a window of one row this
  // loop does nothing and the row is just blanked.
  for (uint8_t row = Row(KitWinMin); row < Row(KitWinMax); ++row) {
    for (uint8_t col = Col(KitWinMin); col <= Col(KitWinMax); ++col) {
      PutCell({col, row}, GetCell({col, static_cast<uint8_t>(row + 1)}));
    }
  }
  for (uint8_t col = Col(KitWinMin); col <= Col(KitWinMax); ++col) PutCell({col, Row(KitWinMax)}, Blank());
}

}  // namespace

bool KitEnhancedKeyboard() {
  return (platform::TheMachine().Memory().Read8(platform::bda::kSegment, platform::bda::kKeyboardStatus3) &
          platform::bda::kEnhancedKeyboardBit) != 0;
}

void KitReinit(uint8_t cols, uint8_t rows, uint16_t segment) {
  // Zero means unknown and falls back to 80 by 25, which also keeps the corner subtraction below
  // from wrapping.
  screen_cols = cols == 0 ? 80 : cols;
  screen_rows = rows == 0 ? 25 : rows;
  video_segment = segment;
  KitWinMin = Corner(0, 0);
  KitWinMax = Corner(static_cast<uint8_t>(screen_cols - 1), static_cast<uint8_t>(screen_rows - 1));
}

void KitInitFromBios() {
  const auto& memory = platform::TheMachine().Memory();
  uint16_t cols = memory.Read16(platform::bda::kSegment, platform::bda::kScreenColumns);
  uint8_t rows_minus_one = memory.Read8(platform::bda::kSegment, platform::bda::kRowsMinusOne);
  uint8_t mode = memory.Read8(platform::bda::kSegment, platform::bda::kVideoMode);
  // The BIOS stores the last row's index, so 24 means 25 rows. A stored 255 wraps to 0 here, which
  // `KitReinit` turns into 25. Monochrome mode 7 has its own video segment.
  KitReinit(cols == 0 || cols > 255 ? 80 : static_cast<uint8_t>(cols),
            rows_minus_one == 0 ? 25 : static_cast<uint8_t>(rows_minus_one + 1),
            mode == 7 ? platform::memmap::kMonoVideoSegment : platform::memmap::kColorVideoSegment);
}

void KitSetWindow(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom) {
  if (left < 1 || top < 1 || left > right || top > bottom || right > screen_cols || bottom > screen_rows) return;
  KitWinMin = Corner(static_cast<uint8_t>(left - 1), static_cast<uint8_t>(top - 1));
  KitWinMax = Corner(static_cast<uint8_t>(right - 1), static_cast<uint8_t>(bottom - 1));
  // Must follow the new corners, because the position is relative to them.
  KitGotoXY(1, 1);
}

void KitGotoXY(uint8_t col, uint8_t row) {
  // Computed in int so that large arguments cannot wrap back into the window. With the left corner
  // at 9, column 3 becomes 11.
  int abs_col = Col(KitWinMin) + col - 1;
  int abs_row = Row(KitWinMin) + row - 1;
  if (col < 1 || row < 1 || abs_col > Col(KitWinMax) || abs_row > Row(KitWinMax)) return;
  SetBiosCursor({static_cast<uint8_t>(abs_col), static_cast<uint8_t>(abs_row)});
}

uint8_t KitWhereX() { return static_cast<uint8_t>(BiosCursor().col - Col(KitWinMin) + 1); }
uint8_t KitWhereY() { return static_cast<uint8_t>(BiosCursor().row - Row(KitWinMin) + 1); }

void KitWrite(std::string_view text) {
  CursorPos pos = BiosCursor();
  auto line_feed = [&] {
    // Also true for a cursor already below the window, which then scrolls instead of moving
    // further down.
    if (pos.row >= Row(KitWinMax)) {
      ScrollWindowUp();
    } else {
      ++pos.row;
    }
  };
  for (char c : text) {
    switch (static_cast<uint8_t>(c)) {
      case '\r':
        pos.col = Col(KitWinMin);
        break;
      case '\n':
        line_feed();
        break;
      case '\b':
        // Only steps back: the character stays, and the left edge of the window stops it.
        if (pos.col > Col(KitWinMin)) --pos.col;
        break;
      default:
        PutCell(pos, static_cast<uint16_t>(CurAttr << 8 | static_cast<uint8_t>(c)));
        // Wraps right after the last column is filled, so writing the bottom right cell scrolls
        // the window at once.
        if (pos.col >= Col(KitWinMax)) {
          pos.col = Col(KitWinMin);
          line_feed();
        } else {
          ++pos.col;
        }
    }
  }
  SetBiosCursor(pos);
}

void KitWriteLine(std::string_view text) {
  KitWrite(text);
  // Both are needed, since a line feed alone keeps the column.
  KitWrite("\r\n");
}

bool KitKeyPressed() {
  platform::Regs r;
  // Must choose by the same test as `KitReadKey`, so that both use the same family of keyboard
  // functions.
  r.set_ah(KitEnhancedKeyboard() ? 0x11 : 0x01);
  r.set_zero(true);  // no keyboard service: no key
  platform::TheMachine().Intr(0x16, r);
  return !r.zero();
}

uint16_t KitReadKey() {
  platform::Regs r;
  r.set_ah(KitEnhancedKeyboard() ? 0x10 : 0x00);
  platform::TheMachine().Intr(0x16, r);
  return r.ax;
}

namespace {
constexpr uint16_t kPitCommandPort = 0x43;
constexpr uint16_t kPitChannel2Port = 0x42;
constexpr uint16_t kSpeakerPort = 0x61;
constexpr uint8_t kChannel2SquareWave = 0xB6;  // channel 2, low then high byte, mode 3
constexpr uint8_t kSpeakerGateAndData = 0x03;
}  // namespace

void KitSound(uint16_t freq_hz) {
  if (freq_hz == 0) {
    KitNoSound();
    return;
  }
  // At the PC timer's input of about 1.193 MHz, 1000 Hz gives 1193. Below 19 Hz the result no
  // longer fits 16 bits and is held at the lowest tone.
  uint32_t divisor = platform::kTimerInputHz / freq_hz;
  if (divisor > 0xFFFF) divisor = 0xFFFF;
  auto& machine = platform::TheMachine();
  // The command comes first, as it makes the timer expect the low byte and then the high byte.
  machine.Out(kPitCommandPort, kChannel2SquareWave);
  machine.Out(kPitChannel2Port, static_cast<uint8_t>(divisor & 0xFF));
  machine.Out(kPitChannel2Port, static_cast<uint8_t>(divisor >> 8));
  // Reads the port first and changes two bits, because the others control unrelated hardware.
  machine.Out(kSpeakerPort, static_cast<uint8_t>(machine.In(kSpeakerPort) | kSpeakerGateAndData));
}

void KitNoSound() {
  auto& machine = platform::TheMachine();
  machine.Out(kSpeakerPort, static_cast<uint8_t>(machine.In(kSpeakerPort) & ~kSpeakerGateAndData));
}

void KitDelay(uint32_t ms) { platform::SleepMs(ms); }

}  // namespace shared

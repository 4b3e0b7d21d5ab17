/*
 * Opens and closes nested pop-up windows by copying the cells under each one to a heap block and
 * back. InitWindowStack describes the whole screen in entry 0 from the screen kit's text window
 * and cursor, so those must be set first. OpenWindow pushes a record of the cursor, attribute,
 * text window and mouse state before it changes them; CloseWindow pops the newest record and
 * restores from it. Coordinates count from 1.
 */
#include "shared/window_stack.h"

#include <algorithm>
#include <random>
#include <string>

#include "platform/dos/heap.h"
#include "platform/machine/machine.h"
#include "platform/process/exit.h"
#include "platform/terminal/terminal_session.h"
#include "shared/format.h"
#include "shared/mouse_kit.h"
#include "shared/screen_cells.h"
#include "shared/screen_kit.h"

namespace shared {

namespace {

constexpr uint32_t kHeapReserve = 2048;
constexpr uint8_t kSolidShadowAttr = 0x08;
// Clears bits 3 to 6, so the bright bit goes too: 0x1F becomes 0x07.
constexpr uint8_t kSeeThroughMask = 0x87;  // background dropped, blink and foreground kept

// A cell takes 2 bytes: with 80 columns, column 3 of row 2 is at (80 + 2) * 2 = 164.
uint32_t VideoOffset(int col, int row) { return static_cast<uint32_t>(((row - 1) * ScreenCols + col - 1) * 2); }

// Copies the rectangle's cells between the video buffer and a save area,
// row by row, whatever `DirectScreen` says.
enum class Copy { ScreenToSave, SaveToScreen };
void CopyRect(const WindowRecord& w, uint8_t* save, Copy direction) {
  auto& memory = platform::TheMachine().Memory();
  const int row_bytes = (w.right - w.left + 1) * 2;
  if (row_bytes <= 0) return;
  for (int row = w.top; row <= w.bottom; ++row, save += row_bytes) {
    uint32_t offset = VideoOffset(w.left, row);
    for (int i = 0; i < row_bytes; ++i) {
      auto at = static_cast<uint16_t>(offset + static_cast<uint32_t>(i));
      if (direction == Copy::ScreenToSave) {
        save[i] = memory.Read8(VideoSegment, at);
      } else {
        memory.Write8(VideoSegment, at, save[i]);
      }
    }
  }
}

[[noreturn]] void NoRoomForWindow(int number) {
  ClearScreen();
  KitWriteLine("Not enough memory for window : " + NumText(number));
  platform::MoveToNormalScreen();  // the message stays on the terminal after the end
  platform::Exit(255);
}

// One half of a sweep: from `from` in steps of 10..19 Hz while inside the range.
void SweepHalf(int from, int direction) {
  // Static, so each sweep goes on in the random sequence where the last one stopped; the seed is
  // fixed, not taken from the clock.
  static std::minstd_rand random(12345);
  std::uniform_int_distribution<int> step(0, 9);
  for (int f = from; direction > 0 ? f < 1400 : f > 800; f += direction * (10 + step(random))) {
    KitSound(static_cast<uint16_t>(f));
    KitDelay(1);
  }
  KitNoSound();
}
void OpeningSweep() {
  SweepHalf(800, +1);
  SweepHalf(1400, -1);
}
void ClosingSweep() {
  SweepHalf(1400, -1);
  SweepHalf(800, +1);
}

void PaintShadow(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom, uint8_t shadow) {
  auto paint = [shadow](int col, int row) {
    auto c = static_cast<uint8_t>(col), r = static_cast<uint8_t>(row);
    if (shadow == static_cast<uint8_t>(Shadow::Solid)) {
      SetAttrAt(c, r, kSolidShadowAttr);
    } else if (shadow == static_cast<uint8_t>(Shadow::SeeThrough)) {
      SetAttrAt(c, r, ReadAttrAt(c, r) & kSeeThroughMask);
    }
  };
  // The strips start one row down and one column in, which sets the shadow off from the frame; the
  // second loop takes the corner cell.
  for (int row = top + 1; row <= bottom; ++row) paint(right + 1, row);
  for (int col = left + 1; col <= right + 1; ++col) paint(col, bottom + 1);
}

// The title right-aligned in the top line, one frame character from the
// top-right corner, between the style's two title marks.
void WriteTitle(uint8_t left, uint8_t top, uint8_t right, uint8_t frame_attr, uint8_t style, uint8_t title_attr,
                std::string_view title) {
  // Two corners and two marks take four cells. With left 1 and right 20 there is room for 16
  // characters; a title of 5 has marks in columns 13 and 19 and text in 14 to 18.
  int room = std::max(0, right - left - 3);
  if (title.size() > static_cast<std::size_t>(room)) title = title.substr(0, static_cast<std::size_t>(room));
  int length = static_cast<int>(title.size());
  WriteAtAttr(static_cast<uint8_t>(right - length - 2), top, frame_attr,
              std::string(1, static_cast<char>(FrameChar(style, 8))));
  WriteAtAttr(static_cast<uint8_t>(right - 1), top, frame_attr, std::string(1, static_cast<char>(FrameChar(style, 7))));
  WriteAtAttr(static_cast<uint8_t>(right - length - 1), top, title_attr, title);
}

}  // namespace

void InitWindowStack() {
  WindowCount = 0;
  for (auto& entry : WindowStack) entry = WindowRecord{};
  WindowRecord& screen = WindowStack[0];
  screen.left = 1;
  screen.top = 1;
  screen.right = static_cast<uint8_t>(KitCornerCol(KitWinMax) + 1);
  screen.bottom = static_cast<uint8_t>(KitCornerRow(KitWinMax) + 1);
  screen.kit_win_min = KitWinMin;
  screen.kit_win_max = KitWinMax;
  screen.cursor_col = KitWhereX();
  screen.cursor_row = KitWhereY();
  WindowSound = false;
  ExplodeWindows = false;
  ExplodeDelay = 1;
}

void ExplodeFrame(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom, uint8_t attribute, uint8_t style,
                  bool clear) {
  int mx = left + (right - left) / 2, my = top + (bottom - top) / 2;
  // Growth starts from a 4 by 4 box at the centre; a frame less than 4 cells wide or high takes
  // its full extent in that direction at once, as the box would not fit.
  int l = mx - 1, r = mx + 2, t = my - 1, b = my + 2;
  if (right - left < 3) l = left, r = right;
  if (bottom - top < 3) t = top, b = bottom;
  do {
    DrawFrame(static_cast<uint8_t>(l), static_cast<uint8_t>(t), static_cast<uint8_t>(r), static_cast<uint8_t>(b),
              attribute, style, clear);
    // Each side stops at its limit, so the loop ends. Columns 10 to 50 grow as 29-32, 21-40 and
    // 13-48, and the call after the loop draws the full size.
    l = std::max<int>(l - 8, left);
    r = std::min<int>(r + 8, right);
    t = std::max<int>(t - 4, top);
    b = std::min<int>(b + 4, bottom);
    KitDelay(ExplodeDelay * 5u);
  } while (l != left || r != right || t != top || b != bottom);
  DrawFrame(left, top, right, bottom, attribute, style, clear);
}

void OpenWindow(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom, uint8_t frame_attr, uint8_t text_attr,
                uint8_t style, uint8_t shadow, uint8_t title_attr, std::string_view title) {
  // The stack holds 32 windows; a 33rd ends the program like a window without memory.
  if (WindowCount >= kMaxWindows) NoRoomForWindow(WindowCount + 1);
  // Takes the shadow's column and row into the saved rectangle. At the right or bottom screen edge
  // it stays as it is and the frame shrinks instead: right 80 of 80 gives a frame to column 79
  // with its shadow in 80.
  if (shadow != 0 && right < ScreenCols && bottom < ScreenRows) {
    ++right;
    ++bottom;
  }
  ++WindowCount;
  WindowRecord& w = WindowStack[static_cast<std::size_t>(WindowCount)];
  w = WindowRecord{};
  // The state is recorded before anything below changes it, the cursor shape and mouse visibility
  // in particular before both are hidden.
  w.cursor_col = KitWhereX();
  w.cursor_row = KitWhereY();
  w.left = left;
  w.top = top;
  w.right = right;
  w.bottom = bottom;
  w.origin_col = WindowOriginX;
  w.origin_row = WindowOriginY;
  w.attribute = CurAttr;
  w.kit_win_min = KitWinMin;
  w.kit_win_max = KitWinMax;
  w.in_window = InWindow;
  w.mouse_shown = MouseCursorVisible();
  GetCursorShape(w.cursor_start, w.cursor_end);
  InWindow = false;

  HideCursor();
  MouseHide();

  const int width = std::max(0, right - left + 1), height = std::max(0, bottom - top + 1);
  // At 2 bytes a cell, 20 columns by 5 rows take 200 bytes, and with the reserve 2248 must be
  // free.
  const auto save_bytes = static_cast<uint32_t>(width * 2 * height);
  if (platform::HeapFreeBytes() < save_bytes + kHeapReserve) NoRoomForWindow(WindowCount);
  w.save_area = platform::HeapBlock(save_bytes);
  CopyRect(w, w.save_area.Data(), Copy::ScreenToSave);

  // From here right and bottom mean the frame, while the record keeps the outer edge with the
  // shadow, which CloseWindow must put back.
  if (shadow != 0) {
    w.shadow = 1;
    --right;
    --bottom;
  }
  if (WindowSound) OpeningSweep();
  if (ExplodeWindows) {
    ExplodeFrame(left, top, right, bottom, frame_attr, style, true);
  } else {
    DrawFrame(left, top, right, bottom, frame_attr, style, true);
  }
  if (!title.empty()) WriteTitle(left, top, right, frame_attr, style, title_attr, title);
  if (shadow != 0) PaintShadow(left, top, right, bottom, shadow);
  SetAttrBox(static_cast<uint8_t>(left + 1), static_cast<uint8_t>(top + 1), static_cast<uint8_t>(right - 1),
             static_cast<uint8_t>(bottom - 1), text_attr);
  CurAttr = text_attr;

  // Style 0 gives the text the whole rectangle, 6 and 7 all but its top and bottom rows, the
  // others the inside of the frame. The origin lies one before the text's first cell: with left
  // 10, a default style starts its text in column 11 and has origin 10.
  switch (style) {
    case 0:
      KitSetWindow(left, top, right, bottom);
      WindowOriginX = static_cast<uint8_t>(left - 1);
      WindowOriginY = static_cast<uint8_t>(top - 1);
      break;
    case 6:
    case 7:
      KitSetWindow(left, static_cast<uint8_t>(top + 1), right, static_cast<uint8_t>(bottom - 1));
      WindowOriginX = static_cast<uint8_t>(left - 1);
      WindowOriginY = top;
      break;
    default:
      KitSetWindow(static_cast<uint8_t>(left + 1), static_cast<uint8_t>(top + 1), static_cast<uint8_t>(right - 1),
                   static_cast<uint8_t>(bottom - 1));
      WindowOriginX = left;
      WindowOriginY = top;
  }
  KitGotoXY(1, 1);
  SetCursorShape(w.cursor_start, w.cursor_end);
  InWindow = true;
  platform::KeepRowsInView(w.top, w.bottom);
}

void CloseWindow() {
  if (WindowCount == 0) return;
  WindowRecord& w = WindowStack[static_cast<std::size_t>(WindowCount)];
  MouseHide();
  if (WindowSound) ClosingSweep();
  CopyRect(w, w.save_area.Data(), Copy::SaveToScreen);
  // Drops the block at once; the popped record would otherwise hold it until its slot is used
  // again.
  w.save_area = platform::HeapBlock();
  CurAttr = w.attribute;
  WindowOriginX = w.origin_col;
  WindowOriginY = w.origin_row;
  // The saved cursor position is relative to the outer text window, so that window must be back
  // before KitGotoXY.
  KitWinMin = w.kit_win_min;
  KitWinMax = w.kit_win_max;
  InWindow = w.in_window;
  KitGotoXY(w.cursor_col, w.cursor_row);
  SetCursorShape(w.cursor_start, w.cursor_end);
  MouseShow(w.mouse_shown);
  --WindowCount;
  if (WindowCount > 0) {
    const WindowRecord& under = WindowStack[static_cast<std::size_t>(WindowCount)];
    platform::KeepRowsInView(under.top, under.bottom);
  } else {
    platform::KeepRowsInView(0, 0);
  }
}

}  // namespace shared

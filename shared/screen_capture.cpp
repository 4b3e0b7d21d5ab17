/*
 * Runs a key loop that moves and sizes a highlighted block over the text screen and, on Enter,
 * pushes the characters under it onto a line stack. Each turn paints the block, waits for a key,
 * puts the old attributes back, and only then lets the key change the block. The block is held in
 * ints during the loop and stored back to the shared state at the end, after Esc as well.
 */
#include "shared/screen_capture.h"

#include <algorithm>
#include <vector>

#include "shared/format.h"
#include "shared/key_reader.h"
#include "shared/screen_cells.h"
#include "shared/screen_kit.h"
#include "shared/timeslice.h"

namespace shared {

namespace {

// Equal to `kCaptureLines`, so one copy cannot push its own first rows out of the buffer.
constexpr int kMaxBlockRows = 16;

// The block during a capture, in signed arithmetic.
struct Block {
  int x, y, h, w;
};

void Highlight(const Block& b, std::vector<uint8_t>& saved) {
  saved.clear();
  for (int row = b.y; row < b.y + b.h; ++row) {
    for (int col = b.x; col < b.x + b.w; ++col) {
      auto c = static_cast<uint8_t>(col), r = static_cast<uint8_t>(row);
      saved.push_back(ReadAttrAt(c, r));
      SetAttrAt(c, r, Capture.highlight);
    }
  }
}

// Needs the same block that `Highlight` filled `saved` from, since attributes are matched by
// walking order alone.
void Unhighlight(const Block& b, const std::vector<uint8_t>& saved) {
  std::size_t i = 0;
  for (int row = b.y; row < b.y + b.h; ++row) {
    for (int col = b.x; col < b.x + b.w; ++col) {
      SetAttrAt(static_cast<uint8_t>(col), static_cast<uint8_t>(row), saved[i++]);
    }
  }
}

void CopyBlock(const Block& b) {
  for (int row = b.y + b.h - 1; row >= b.y; --row) {
    std::string text;
    for (int col = b.x; col < b.x + b.w && text.size() < kCaptureLineLength; ++col) {
      text.push_back(static_cast<char>(ReadCharAt(static_cast<uint8_t>(col), static_cast<uint8_t>(row))));
    }
    PushCaptureLine(TrimRight(text));
  }
}

// Moves or sizes the block for one key; returns false when the capture ends.
bool ActOnKey(Block& b, uint16_t key_code, int cols, int rows) {
  const bool shift = ShiftHeld();
  switch (key_code) {
    case key::kUp:
      if (shift) {
        b.h = std::max(1, b.h - 1);
      } else {
        b.y = b.y > 1 ? b.y - 1 : rows - b.h + 1;
      }
      break;
    case key::kDown:
      if (shift) {
        // A block that touches the last screen row moves up one, so that the added row fits.
        if (b.y + b.h > rows && b.h < kMaxBlockRows) --b.y;
        if (b.h < kMaxBlockRows) ++b.h;
      } else {
        b.y = b.y + b.h > rows ? 1 : b.y + 1;
      }
      break;
    case key::kLeft:
      if (shift) {
        b.w = std::max(1, b.w - 1);
      } else {
        b.x = std::max(1, b.x - 1);
      }
      break;
    case key::kRight:
      if (shift) {
        if (b.w < cols && b.w < kCaptureLineLength) ++b.w;
      } else {
        ++b.x;
      }
      // Serves both cases: a plain move stops at the right edge, while a block widened there
      // slides left.
      b.x = std::min(b.x, cols - b.w + 1);
      break;
    case key::kHome:
      if (b.x == 1) {
        b.y = 1;
      } else {
        b.x = 1;
      }
      break;
    case key::kEnd:
      if (b.x == cols - b.w + 1) {
        b.y = rows - b.h + 1;
      } else {
        b.x = cols - b.w + 1;
      }
      break;
    case key::kPgUp:
      b.y = b.y > 5 ? b.y - 5 : 1;
      break;
    case key::kPgDn:
      // With 25 rows and a height of 1, row 19 goes to 24, and row 20 goes to the last row, 25.
      b.y = b.y < rows - b.h - 4 ? b.y + 5 : rows - b.h + 1;
      break;
    case key::kTab:
      b.x = b.w < cols - 10 && b.x < cols - b.w - 10 ? b.x + 10 : cols - b.w + 1;
      break;
    case key::kShiftTab:
      b.x = b.x > 10 ? b.x - 10 : 1;
      break;
    case 'Z':
    case 'z':
      b.w = std::min(cols, kCaptureLineLength);
      b.x = 1;
      b.y = 1;
      b.h = b.h == kMaxBlockRows && b.w == cols ? 1 : kMaxBlockRows;
      break;
    case key::kEnter:
      CopyBlock(b);
      return false;
    case key::kEsc:
      return false;
    default:
      break;
  }
  return true;
}

}  // namespace

void InitCapture() {
  Capture = CaptureBlockState{};
  CaptureEnabled = true;
  for (auto& line : CaptureBuffer) line.clear();
}

void PushCaptureLine(std::string_view text) {
  // Shifts from the far end because the ranges overlap; the oldest line is lost. `text` must not
  // point into the buffer, as it is copied only after the shift.
  std::move_backward(CaptureBuffer.begin(), CaptureBuffer.end() - 1, CaptureBuffer.end());
  CaptureBuffer[0] = std::string(text.substr(0, kCaptureLineLength));
}

void CaptureBlock() {
  CaptureEnabled = false;
  const bool was_in_window = InWindow;
  // The block is kept in absolute positions, so window-relative addressing must be off until the
  // loop ends.
  InWindow = false;
  const int cols = ScreenCols, rows = ScreenRows;
  Block b{Capture.x, Capture.y, Capture.height, Capture.width};
  // The kept block may come from a taller screen: row 40 with height 4 becomes row 22 on 25 rows.
  if (b.y + b.h - 1 > rows) b.y = rows - b.h + 1;
  if (b.w > cols) b.w = cols;
  if (b.x + b.w > cols) b.x = 1;

  std::vector<uint8_t> saved;
  bool capturing = true;
  while (capturing) {
    Highlight(b, saved);
    while (!KitKeyPressed()) {
      ReleaseTimeSlice();
      SleepUntilKey();
    }
    LastKey = ReadKeyCode();
    Unhighlight(b, saved);
    capturing = ActOnKey(b, LastKey, cols, rows);
  }
  Capture.x = static_cast<uint8_t>(b.x);
  Capture.y = static_cast<uint8_t>(b.y);
  Capture.height = static_cast<uint8_t>(b.h);
  Capture.width = static_cast<uint8_t>(b.w);

  // Keeps the key that ended the capture from lingering for the caller.
  LastKey = 0;
  InWindow = was_in_window;
  CaptureEnabled = true;
}

}  // namespace shared

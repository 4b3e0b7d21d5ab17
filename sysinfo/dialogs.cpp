/*
 * Draws two modal boxes on the window stack and removes them before returning. Both centre
 * themselves on HalfCols, cut texts that are too long, and close as many windows as they opened.
 * The message box waits on a timer or a key, while the choice box leaves the waiting to the menu.
 */
#include "sysinfo/dialogs.h"

#include <algorithm>
#include <string>

#include "shared/clock.h"
#include "shared/key_reader.h"
#include "shared/menu.h"
#include "shared/screen_cells.h"
#include "shared/screen_kit.h"
#include "shared/timeslice.h"
#include "shared/window_stack.h"

namespace sysinfo {

namespace {
constexpr std::size_t kMessageLineLength = 70;
constexpr int32_t kMessageShowHundredths = 1510;
constexpr uint8_t kMessageTimer = 8;
constexpr std::size_t kChoiceTextMax = 80;

constexpr uint8_t kFrameBlank = 0, kFrameSingle = 1, kFrameDouble = 2;

std::string_view Cut(std::string_view text, std::size_t length) { return text.substr(0, std::min(text.size(), length)); }
uint8_t U8(int value) { return static_cast<uint8_t>(value); }
}  // namespace

void MessageBox(const ColourScheme& colours, std::string_view text, bool flush_after) {
  using namespace shared;
  FlushKeys();
  const int length = static_cast<int>(text.size());
  // 150 characters give 2, so three lines of 70, 70 and 10 are written; exactly 70 give 1, and the
  // second line is empty.
  const int lines = length / static_cast<int>(kMessageLineLength);  // one less than the lines shown
  const int width = std::min<int>(length, kMessageLineLength);
  const int half = HalfCols;
  // An odd width puts its extra column on the right, which keeps the box 6 columns wider than the
  // text: 41 characters at HalfCols 40 span columns 17 to 63.
  OpenWindow(U8(half - (width / 2 + 2) - 1), 9, U8(half + (width / 2 + 2) + width % 2), U8(lines + 13),
             colours.message_frame, colours.message_text, kFrameDouble, 0, colours.message_frame, "");
  for (int k = 0; k <= lines; ++k) {
    const auto from = static_cast<std::size_t>(k) * kMessageLineLength;
    WriteAt(3, U8(k + 2), Cut(text.substr(std::min(from, text.size())), kMessageLineLength));
  }
  HideCursor();
  // Stamped after drawing, so the waiting time counts from the finished box.
  StampTimer(kMessageTimer);
  while (ElapsedHundredths(kMessageTimer) < kMessageShowHundredths && !KitKeyPressed()) ReleaseTimeSlice();
  CloseWindow();
  if (flush_after) FlushKeys();
}

uint8_t ChoiceBox(const ColourScheme& colours, std::string_view title, const std::array<std::string_view, 3>& items,
                  uint8_t esc_value, uint8_t initial_choice) {
  using namespace shared;
  const std::string padded_title = " " + std::string(Cut(title, kChoiceTextMax)) + " ";
  const int t = static_cast<int>(padded_title.size());
  const int h = HalfCols, v = ScreenRows / 2;
  // The outer window is a frameless backdrop with the shadow, one cell larger on each side than
  // the framed window that follows.
  OpenWindow(U8(h - t / 2 - 3), U8(v - 3), U8(h + t / 2 + 3), U8(v + 3), colours.choice_frame, colours.choice_frame,
             kFrameBlank, static_cast<uint8_t>(Shadow::Solid), colours.choice_frame, "");
  OpenWindow(U8(h - t / 2 - 2), U8(v - 2), U8(h + t / 2 + 2), U8(v + 2), colours.choice_frame, colours.choice_text,
             kFrameSingle, 0, colours.choice_title, padded_title);
  for (std::size_t i = 0; i < items.size(); ++i) {
    CurAttr = colours.choice_text;
    WriteCodedAt(2, U8(static_cast<int>(i) + 1), Cut(items[i], kChoiceTextMax));
  }
  uint8_t choice = initial_choice;
  const uint16_t result = MenuSelect(1, 3, choice, colours.choice_bar, 1, 0, kMenuPlain);
  CloseWindow();
  CloseWindow();
  // The menu's result serves only to recognise Esc; the line itself is read from choice, which
  // started as initial_choice.
  return result == key::kEsc ? esc_value : choice;
}

}  // namespace sysinfo

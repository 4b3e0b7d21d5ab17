/*
 * Draws the state panel and the help screen with the shared screen routines. The panel reads the
 * lock flags while it is drawn, and the help screen ends by drawing it, so both leave the same
 * cursor position. CurAttr is shared state that the drawing changes, which is why the caller
 * passes in the value to put back.
 */
#include "lights/light_screens.h"

#include <array>
#include <string>
#include <string_view>

#include "lights/lock_states.h"
#include "platform/terminal/terminal_session.h"
#include "shared/product_logo.h"
#include "shared/screen_cells.h"
#include "shared/screen_kit.h"

namespace lights {

namespace {

constexpr uint8_t kTextAttr = 0x07;
constexpr uint8_t kStateWordAttr = 0x0E;
constexpr uint8_t kTitleAttr = 0x03;
constexpr uint8_t kTitleLineAttr = 0x01;
constexpr uint8_t kPanelCol = 60;
constexpr uint8_t kPanelFirstRow = 9;
constexpr uint8_t kPanelLastRow = 11;
constexpr uint8_t kEndRow = 23;
constexpr uint8_t kTitleCol = 27;
constexpr uint8_t kTitleRow = 9;
constexpr uint8_t kHelpTextRow = 12;
constexpr uint8_t kHorizontalLine = 0xC4;
constexpr int kTitleLineLength = 23;

// The panel's labels, in the order of kLockKeys.
constexpr std::array<std::string_view, 3> kPanelLabels = {
    " Caps Lock   : ",
    " Num Lock    : ",
    " Scroll Lock : ",
};

}  // namespace

void DrawStatePanel(uint8_t saved_attr) {
  shared::KitWriteLine("");
  // Beside whatever the screen holds there: under the shell's prompt only
  // these rows' cells change.
  platform::DrawRowsInPlace(kPanelFirstRow, kPanelLastRow, kPanelCol, [] {
    for (size_t i = 0; i < kLockKeys.size(); ++i) {
      // The last lock, i = 2, lands on row 11, the end of the range given to DrawRowsInPlace; a
      // fourth lock would need kPanelLastRow raised too.
      shared::KitGotoXY(kPanelCol, static_cast<uint8_t>(kPanelFirstRow + i));
      shared::CurAttr = kTextAttr;
      shared::KitWrite(kPanelLabels[i]);
      shared::CurAttr = kStateWordAttr;
      shared::KitWriteLine(LockOn(kLockKeys[i]) ? "On" : "Off");
    }
  });
  shared::CurAttr = saved_attr;
  shared::KitGotoXY(1, kEndRow);
}

void ShowHelpScreen(uint8_t saved_attr) {
  shared::CurAttr = kTextAttr;
  shared::ClearScreen();
  shared::DrawProductLogo();
  shared::WriteAtAttr(kTitleCol, kTitleRow, kTitleAttr, "Vantorel lights On/Off");
  // 23 cells from column 27 end at column 49, clear of the panel at column 60.
  shared::WriteAtAttr(kTitleCol, kTitleRow + 1, kTitleLineAttr,
                      std::string(kTitleLineLength, static_cast<char>(kHorizontalLine)));
  shared::KitGotoXY(1, kHelpTextRow);
  shared::CurAttr = kTextAttr;
  for (std::string_view line : kHelpLines) shared::KitWriteLine(line);
  // Last, because it sets the final attribute and cursor position.
  DrawStatePanel(saved_attr);
}

}  // namespace lights

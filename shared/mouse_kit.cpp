/*
 * Shows and hides the mouse cursor through INT 33h, sending those calls only when a driver
 * answered MouseInit and the state would change.
 */
#include "shared/mouse_kit.h"

#include "platform/machine/machine.h"

namespace shared {

namespace {
constexpr uint16_t kDriverInstalled = 0xFFFF;
constexpr uint16_t kShowCursor = 0x0001;
constexpr uint16_t kHideCursor = 0x0002;

bool driver_present = false;
bool cursor_visible = false;

void MouseCall(uint16_t function) {
  platform::Regs r;
  r.ax = function;
  platform::TheMachine().Intr(0x33, r);
}
}  // namespace

void MouseInit() {
  platform::Regs r;
  r.ax = 0x0000;
  platform::TheMachine().Intr(0x33, r);
  driver_present = r.ax == kDriverInstalled;
  cursor_visible = false;
}

bool MouseCursorVisible() { return cursor_visible; }

void MouseHide() {
  // The driver counts hide calls, so a second hide would need a second show; the flag keeps the
  // calls paired.
  if (driver_present && cursor_visible) MouseCall(kHideCursor);
  cursor_visible = false;
}

void MouseShow(bool show) {
  if (!show) {
    MouseHide();
    return;
  }
  if (driver_present && !cursor_visible) {
    MouseCall(kShowCursor);
    cursor_visible = true;
  }
}

}  // namespace shared

#pragma once
// The mouse kit over the mouse driver (INT 33h): only hiding and showing the
// mouse cursor, and whether it is shown, are needed by the library.

namespace shared {

// Resets the driver (INT 33h function 0), which leaves its cursor hidden.
void MouseInit();
bool MouseCursorVisible();
void MouseHide();
// Shows the mouse cursor when `show` is set, else hides it.
void MouseShow(bool show);

}  // namespace shared

/*
 * Runs the library's initialisers in a fixed order, the screen kit first, and ends by setting the
 * multitasker state to NotDetected without probing here.
 */
#include "shared/startup.h"

#include "shared/clock.h"
#include "shared/key_reader.h"
#include "shared/menu.h"
#include "shared/mouse_kit.h"
#include "shared/screen_capture.h"
#include "shared/screen_cells.h"
#include "shared/screen_kit.h"
#include "shared/timeslice.h"

namespace shared {

void StartUp() {
  KitInitFromBios();
  MouseInit();
  InitKeys();
  InitCapture();
  InitClock();
  InitWindows();
  InitMenu();
  MultitaskerState = static_cast<uint8_t>(Multitasker::NotDetected);
}

}  // namespace shared

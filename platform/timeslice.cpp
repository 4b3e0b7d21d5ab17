#include "platform/timeslice.h"

#include "platform/keyboard.h"
#include "platform/terminal_session.h"

namespace platform {

void IdleUntilInput(uint32_t max_ms) {
  RefreshScreen();  // an idle program shows what it drew before it rests
  (void)PeekKeyStroke(max_ms);
}

}  // namespace platform

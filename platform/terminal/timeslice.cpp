#include "platform/terminal/timeslice.h"

#include "platform/terminal/terminal_session.h"
#include "platform/terminal/type_ahead.h"

namespace platform {

void IdleUntilInput(uint32_t max_ms) {
  RefreshScreen();  // an idle program shows what it drew before it rests
  (void)PeekKeyStroke(max_ms);
}

}  // namespace platform

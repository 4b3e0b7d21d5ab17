#include "platform/timeslice.h"

#include "platform/keyboard.h"

namespace platform {

void IdleUntilInput(uint32_t max_ms) { (void)PeekKeyStroke(max_ms); }

}  // namespace platform

#include "platform/timeslice.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/clock.h"

namespace platform {

void IdleWait(uint32_t max_ms) {
  if (!isatty(STDIN_FILENO)) {
    SleepMs(max_ms);
    return;
  }
  pollfd input{STDIN_FILENO, POLLIN, 0};
  // A signal cuts the wait short; the caller's key loop simply asks again.
  (void)poll(&input, 1, static_cast<int>(max_ms));
}

}  // namespace platform

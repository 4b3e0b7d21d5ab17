#include "platform/machine/clock.h"

#include <cerrno>
#include <ctime>

namespace platform {

namespace {
BeforeWaitHook before_wait = nullptr;
WaitKeeper wait_keeper = nullptr;
InputWaitKeeper input_wait_keeper = nullptr;
}  // namespace

void SetBeforeWaitHook(BeforeWaitHook hook) { before_wait = hook; }
void SetWaitKeeper(WaitKeeper keeper) { wait_keeper = keeper; }
void SetInputWaitKeeper(InputWaitKeeper keeper) { input_wait_keeper = keeper; }

void InputWaited(uint64_t start_us, uint64_t end_us) {
  if (input_wait_keeper) input_wait_keeper(start_us, end_us);
}

uint64_t MonotonicMicros() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000000u + static_cast<uint64_t>(ts.tv_nsec) / 1000u;
}

void SleepMs(uint32_t ms) {
  if (before_wait) before_wait();  // a program that pauses shows what it drew first
  if (wait_keeper && wait_keeper(ms)) return;  // audio frames or a file render keep the time
  timespec req{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
  while (nanosleep(&req, &req) != 0 && errno == EINTR) {
  }
}

}  // namespace platform

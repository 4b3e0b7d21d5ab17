#include "platform/clock.h"

#include <cerrno>
#include <ctime>

#include "platform/terminal_session.h"
#include "platform/sound.h"

namespace platform {

uint64_t MonotonicMicros() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000000u + static_cast<uint64_t>(ts.tv_nsec) / 1000u;
}

void SleepMs(uint32_t ms) {
  RefreshScreen();  // a program that pauses shows what it drew first
  if (SoundWait(ms)) return;  // the sound timeline keeps the time: audio frames or a file render
  timespec req{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
  while (nanosleep(&req, &req) != 0 && errno == EINTR) {
  }
}

}  // namespace platform

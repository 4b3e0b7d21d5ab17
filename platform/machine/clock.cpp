/*
 * Folds the two fields of the CLOCK_MONOTONIC reading into one count of whole microseconds.
 */
#include "platform/machine/clock.h"

#include <ctime>

namespace platform {

uint64_t MonotonicMicros() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000000u + static_cast<uint64_t>(ts.tv_nsec) / 1000u;
}

}  // namespace platform

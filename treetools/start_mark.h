#pragma once
// The clock mark of a walk: whole seconds since it was set.

#include <cstdint>

#include "platform/clock.h"

namespace treetools {

class StartMark {
 public:
  StartMark() { Set(); }
  void Set() { start_us_ = platform::MonotonicMicros(); }
  // Truncated, as hundredths div 100.
  int64_t ElapsedSeconds() const {
    return static_cast<int64_t>((platform::MonotonicMicros() - start_us_) / 10000 / 100);
  }

 private:
  uint64_t start_us_ = 0;
};

}  // namespace treetools

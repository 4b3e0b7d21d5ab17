#pragma once
// The time-slice release: hands the rest of the time slice to the
// multitasker that the detection found, while a program waits.

#include <cstdint>

namespace shared {

enum class Multitasker : uint8_t {
  None = 0,
  Os2 = 1,
  Windows = 2,
  DesqView = 3,
  TaskView = 4,
  TopView = 5,
  DoubleDos = 6,
  Virtual = 7,
  NotDetected = 255,
};

// 255 until a tool runs the multitasker detection.
inline uint8_t MultitaskerState = static_cast<uint8_t>(Multitasker::NotDetected);

// Performs the release of the current state. The states that call nothing
// (not detected, TaskView) and OS/2's HLT form idle the process for a
// moment instead, so that no key wait spins the processor.
void ReleaseTimeSlice();

// The rest of an idle pass of a key wait that has nothing else to do (no
// idle hook, no live figure): sleeps until a key comes, so the wait costs
// no processor time. It ends early, without a key, when the picture must be
// redrawn (a resize, a continue after a stop).
void SleepUntilKey();

}  // namespace shared

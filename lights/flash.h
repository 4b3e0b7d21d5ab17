#pragma once
// Flashing the lights: Caps, Num and Scroll Lock alone in turn, each for
// 6 hundredths of a second, until a key is waiting; then the states saved
// at start come back. The key stays in the keyboard buffer.

#include "lights/lock_states.h"

namespace lights {

void FlashLights(const LockStates& saved);

}  // namespace lights

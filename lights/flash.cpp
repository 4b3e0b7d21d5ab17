/*
 * Lights one lock at a time in an endless cycle timed by polling, while a registered cleanup
 * covers an exit midway.
 */
#include "lights/flash.h"

#include "platform/process/exit.h"
#include "shared/clock.h"
#include "shared/screen_kit.h"

namespace lights {

namespace {

constexpr uint8_t kFlashTimer = 1;
constexpr int32_t kPatternHundredths = 6;

void ShowAlone(LockKey lit) {
  for (LockKey key : kLockKeys) SetLock(key, key == lit);
}

}  // namespace

void FlashLights(const LockStates& saved) {
  // Whatever ends the run while the lights flash puts the saved states back.
  const int restore = platform::AddCleanup([saved] { WriteLockStates(saved); });
  WriteLockStates({false, false, false});
  for (size_t pattern = 0;; pattern = (pattern + 1) % kLockKeys.size()) {
    ShowAlone(kLockKeys[pattern]);
    shared::StampTimer(kFlashTimer);
    while (shared::ElapsedHundredths(kFlashTimer) < kPatternHundredths && !shared::KitKeyPressed()) {
    }
    // The wait ends on time or on a key, so this asks again which it was.
    if (shared::KitKeyPressed()) break;
  }
  WriteLockStates(saved);
  // Dropped only after the states are written back, so an exit between the two still restores
  // them.
  platform::RemoveCleanup(restore);
}

}  // namespace lights

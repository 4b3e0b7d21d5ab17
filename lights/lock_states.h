#pragma once
// The lock states in the BIOS keyboard flag byte 0040:0017. Changing one
// changes its bit and nothing else of the byte.

#include <array>
#include <cstdint>
#include <string_view>

#include "lights/light_words.h"

namespace lights {

// The states of Caps, Num and Scroll Lock, in that order.
using LockStates = std::array<bool, 3>;
inline constexpr std::array<LockKey, 3> kLockKeys = {LockKey::Caps, LockKey::Num, LockKey::Scroll};

// "Caps Lock", "Num Lock", "Scroll Lock".
std::string_view LockName(LockKey key);

bool LockOn(LockKey key);
void SetLock(LockKey key, bool on);
LockStates ReadLockStates();
void WriteLockStates(const LockStates& states);

}  // namespace lights

/*
 * Keeps no copy of the lock states: a query reads the flag byte from the machine's memory, and a
 * change reads it, alters one bit and writes it back. The functions for whole sets of states are
 * loops over the single-lock ones.
 */
#include "lights/lock_states.h"

#include "platform/machine/bios_data_area.h"
#include "platform/machine/machine.h"

namespace lights {

namespace {

namespace kf = platform::bda::keyflags;

struct LockEntry {
  LockKey key;
  uint8_t bit;
  std::string_view name;
};

// key              flag bit         name
constexpr std::array<LockEntry, 3> kLocks = {{
    {LockKey::Caps,   kf::kCapsLock,   "Caps Lock"},
    {LockKey::Num,    kf::kNumLock,    "Num Lock"},
    {LockKey::Scroll, kf::kScrollLock, "Scroll Lock"},
}};

// The enum value is the index, so the rows of kLocks must stay in LockKey's order.
const LockEntry& Entry(LockKey key) { return kLocks[static_cast<size_t>(key)]; }

uint8_t FlagByte() {
  return platform::TheMachine().Memory().Read8(platform::bda::kSegment, platform::bda::kKeyboardFlags);
}

}  // namespace

std::string_view LockName(LockKey key) { return Entry(key).name; }

bool LockOn(LockKey key) { return (FlagByte() & Entry(key).bit) != 0; }

void SetLock(LockKey key, bool on) {
  const uint8_t bit = Entry(key).bit;
  const uint8_t flags = FlagByte();
  platform::TheMachine().Memory().Write8(platform::bda::kSegment, platform::bda::kKeyboardFlags,
                                         static_cast<uint8_t>(on ? (flags | bit) : (flags & ~bit)));
}

LockStates ReadLockStates() {
  LockStates states{};
  for (LockKey key : kLockKeys) states[static_cast<size_t>(key)] = LockOn(key);
  return states;
}

void WriteLockStates(const LockStates& states) {
  // Three separate writes, so the byte passes through mixed states on the way.
  for (LockKey key : kLockKeys) SetLock(key, states[static_cast<size_t>(key)]);
}

}  // namespace lights

#pragma once
// The nine sound effects of V-SOUND, played on the speaker with the plain
// console's tone, silence and millisecond waits.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace sounds {

// The usage, shown without an argument.
inline constexpr std::array<std::string_view, 2> kUsageLines = {
    "Syntax  : V-SOUND sound     (sound 1-9)",
    "Example : V-SOUND 7",
};

// The effects' random numbers: a 32-bit seed that each draw advances to
// seed * 134775813 + 1 (mod 2^32); Next(n) is then (seed * n) div 2^32,
// 0 to n - 1. The seed starts at 0 and is never taken from the clock, so
// every run sounds the same.
class EffectRandom {
 public:
  void Reset() { seed_ = 0; }
  uint32_t Next(uint32_t n);

 private:
  uint32_t seed_ = 0;
};

struct SoundEffect {
  char digit;
  std::string_view name;  // the banner's text for it
  void (*play)(EffectRandom& random);
};

// The effect that a digit '1' to '9' selects; nullopt for any other character.
std::optional<SoundEffect> EffectForDigit(char digit);

}  // namespace sounds

/*
 * Plays sound effects by setting speaker tones and sleeping between them, so a play function
 * returns only when its effect is over. EffectForDigit looks up the table entry, and the caller
 * runs its play with a random generator. A tone sounds on until it is replaced or silenced, and
 * only Sos ends silent, so the caller must silence the speaker afterwards.
 */
#include "sounds/sound_effects.h"

#include <array>

#include "platform/sound/speaker.h"
#include "platform/terminal/wait.h"

namespace sounds {

uint32_t EffectRandom::Next(uint32_t n) {
  seed_ = seed_ * 134775813u + 1u;
  // The product needs 64 bits, as its high half is the result: from seed 0, two draws of
  // Next(1000) give 0 and 31.
  return static_cast<uint32_t>((static_cast<uint64_t>(seed_) * n) >> 32);
}

namespace {

void Tone(uint32_t freq_hz) { platform::SpeakerTone(freq_hz); }
void Silence() { platform::SpeakerSilence(); }
void Wait(uint32_t ms) { platform::SleepMs(ms); }

// Calls step(f) for f = from to to, both included, counting down when to < from.
template <typename Step>
void Sweep(int from, int to, Step step) {
  const int dir = to < from ? -1 : 1;
  for (int f = from;; f += dir) {
    // The end test follows the call so that `to` is included: 1000 to 1200 makes 201 calls, and
    // equal ends make one.
    step(f);
    if (f == to) break;
  }
}

void Uhhiii(EffectRandom&) {
  for (int i = 0; i < 3; ++i) {
    Sweep(1000, 1200, [](int f) { Tone(f), Wait(1); });
    Sweep(1200, 1000, [](int f) { Tone(f), Wait(1); });
  }
}

void Grgr(EffectRandom& random) {
  random.Reset();
  for (int i = 0; i < 100; ++i) {
    Tone(random.Next(1000) + 500);
    Wait(10);
  }
}

void Uhiiii(EffectRandom&) {
  Sweep(1400, 1800, [](int f) { Tone(f), Wait(1); });
  // Without this the 1800 Hz tone would sound on through the pause.
  Silence();
  Wait(200);
  Sweep(1400, 800, [](int f) { Tone(f), Wait(1); });
}

void Sos(EffectRandom&) {
  struct Beep {
    uint32_t tone_ms, gap_ms;
  };
  // tone_ms  gap_ms
  constexpr std::array<Beep, 9> kBeeps = {{
      {80, 100}, {80, 100}, {80, 300},     // S
      {150, 100}, {150, 100}, {150, 300},  // O
      {80, 100}, {80, 100}, {80, 300},     // S
  }};
  for (const Beep& beep : kBeeps) {
    Tone(700);
    Wait(beep.tone_ms);
    Silence();
    Wait(beep.gap_ms);
  }
}

void Space(EffectRandom&) {
  Sweep(800, 1200, [](int f) { Tone(f), Wait(1), Tone(f - 100), Wait(1); });
}

// Unlike Grgr, this does not reset the generator, so it repeats exactly only when the caller
// passes a fresh one.
void SpaceTwo(EffectRandom& random) {
  Sweep(800, 1200, [&](int f) { Tone(f), Wait(1), Tone(f - 100), Wait(1), Tone(random.Next(f)), Wait(1); });
}

void SpaceThree(EffectRandom& random) {
  Sweep(800, 1200, [&](int f) {
    // The wait is drawn before the random tone; swapping the two draws would change the effect.
    Tone(f), Wait(random.Next(5) + 1);
    Tone(1500 - f), Wait(1);
    Tone(random.Next(f) + 400), Wait(1);
  });
}

void DriveBy(EffectRandom&) {
  // The second tone falls from 700 to 300 Hz as f rises; 401 steps of 4 ms last 1604 ms.
  Sweep(800, 1200, [](int f) { Tone(f), Wait(2), Tone(1500 - f), Wait(2); });
}

void Construction(EffectRandom&) {
  Sweep(1200, 800, [](int f) { Tone(f), Wait(2), Tone(1300 - f), Wait(2); });
}

// digit  name printed                 play
constexpr std::array<SoundEffect, 9> kEffects = {{
    {'1', "Uhhiiiuhhiiiuhhii...",    Uhhiii},
    {'2', "grgrsfsdfrfgsfdlkjf...",  Grgr},
    {'3', "Uhiiiiiiuhhhuuuuuu...",   Uhiiii},
    {'4', "S.O.S.",                  Sos},
    {'5', "Space.",                  Space},
    {'6', "Space..",                 SpaceTwo},
    {'7', "Space...",                SpaceThree},
    {'8', "Racercar drive-by",       DriveBy},
    {'9', "Contruction",             Construction},
}};

}  // namespace

std::optional<SoundEffect> EffectForDigit(char digit) {
  for (const SoundEffect& effect : kEffects) {
    if (effect.digit == digit) return effect;
  }
  return std::nullopt;
}

}  // namespace sounds

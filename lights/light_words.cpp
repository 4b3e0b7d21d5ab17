/*
 * Turns command words into enum values through constant tables, one for each kind of word, and one
 * linear search shared by all three lookups. Matching is exact, so the caller must upper-case
 * first: "caps" and "CAP" both find nothing.
 */
#include "lights/light_words.h"

#include <array>

namespace lights {

namespace {

template <typename Meaning>
struct Word {
  std::string_view text;
  Meaning meaning;
};

// word       meaning
constexpr std::array<Word<LockKey>, 6> kLockKeyWords = {{
    {"CAPS",   LockKey::Caps},
    {"C",      LockKey::Caps},
    {"NUM",    LockKey::Num},
    {"N",      LockKey::Num},
    {"SCROLL", LockKey::Scroll},
    {"S",      LockKey::Scroll},
}};

// Extras have no short forms; a lone "T" is known only as an action.
constexpr std::array<Word<Extra>, 2> kExtraWords = {{
    {"TURBO",  Extra::Turbo},
    {"FLASH",  Extra::Flash},
}};

constexpr std::array<Word<Action>, 6> kActionWords = {{
    {"ON",     Action::On},
    {"1",      Action::On},
    {"OFF",    Action::Off},
    {"0",      Action::Off},
    {"TEST",   Action::Test},
    {"T",      Action::Test},
}};

// Returns the first entry whose text is equal; an unknown or empty word gives nullopt.
template <typename Meaning, size_t N>
std::optional<Meaning> Find(const std::array<Word<Meaning>, N>& table, std::string_view word) {
  for (const auto& entry : table) {
    if (entry.text == word) return entry.meaning;
  }
  return std::nullopt;
}

}  // namespace

std::optional<LockKey> LockKeyWord(std::string_view upper_word) { return Find(kLockKeyWords, upper_word); }
std::optional<Extra> ExtraWord(std::string_view upper_word) { return Find(kExtraWords, upper_word); }
std::optional<Action> ActionWord(std::string_view upper_word) { return Find(kActionWords, upper_word); }

}  // namespace lights

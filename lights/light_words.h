#pragma once
// The words of V-LIGHT's command line, compared whole after upper-casing.

#include <optional>
#include <string_view>

namespace lights {

enum class LockKey { Caps, Num, Scroll };
enum class Extra { Turbo, Flash };
enum class Action { On, Off, Test };

// The first word: a lock key or an extra; neither gives nothing.
std::optional<LockKey> LockKeyWord(std::string_view upper_word);
std::optional<Extra> ExtraWord(std::string_view upper_word);
// The second word.
std::optional<Action> ActionWord(std::string_view upper_word);

}  // namespace lights

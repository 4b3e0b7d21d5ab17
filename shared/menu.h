#pragma once
// The menu: a highlight bar over up to 25 consecutive lines that the caller
// has already written (usually inside a window). Cursor keys move the bar,
// Enter, Esc (or Alt-X), a line's hot key or an extra exit key end the
// choice. Disabled lines are skipped, each line may have a help text shown
// on a help line, F1 hands the text under the bar to `MenuHelpHook`, and
// `MenuPollHook` lets the host end the wait.
//
// The per-line settings are filled by the caller before a call and fall
// back to their defaults when MenuSelect returns, unless it was called with
// kind kMenuKeepSettings.

#include <array>
#include <cstdint>
#include <string>

namespace shared {

inline constexpr int kMenuLines = 25;
inline constexpr int kMenuExitKeys = 35;
inline constexpr int kMenuBarMaxCols = 132;
inline constexpr std::size_t kHelpTopicMax = 40;

// Kinds of MenuSelect.
inline constexpr uint8_t kMenuPlain = 0;
inline constexpr uint8_t kMenuWithHelpLine = 1;
inline constexpr uint8_t kMenuKeepSettings = 2;

// Results besides Enter (13), Esc (27) and the matching exit key.
inline constexpr uint16_t kMenuPolledEnd = 0xFFFF;
// LastKey while an exit key ends the menu.
inline constexpr uint16_t kMenuExitKeyMark = 0x0FFF;

// Index 0 is line 1.
inline std::array<bool, kMenuLines> LineEnabled{};
inline std::array<uint8_t, kMenuLines> LineHotKey{};  // 0: no hot key
inline std::array<std::string, kMenuLines> LineHelp{};  // up to 80 characters, colour codes allowed
inline std::array<uint16_t, kMenuExitKeys> ExitKeys{};
inline bool ExitKeysOn = false;
inline uint8_t HelpLineCol = 1;
inline uint8_t HelpLineRow = 0;  // 0: the last screen row
inline uint8_t HelpLineWidth = 80;
inline bool HotKeysReachDisabled = true;

// Called over and over while the menu waits for a key, with the cursor
// position that was current when the call began. Returning true ends the
// wait; without a key waiting the hook sets `LastKey` itself (kMenuPolledEnd
// ends the menu, any other value is acted on like a key).
using MenuPollHookFn = bool (*)(uint8_t& col, uint8_t& row);
// Called on F1 with `HelpTopic` filled.
using MenuHelpHookFn = void (*)();
bool DefaultMenuPollHook(uint8_t& col, uint8_t& row);
void DefaultMenuHelpHook();
inline MenuPollHookFn MenuPollHook = DefaultMenuPollHook;
inline MenuHelpHookFn MenuHelpHook = DefaultMenuHelpHook;

// Upper-cased text under the bar with "^" appended; empty except while
// `MenuHelpHook` runs.
inline std::string HelpTopic;

// Puts every setting and both hooks back to their defaults; part of the start-up.
void InitMenu();

// Key codes 61h..7Ah become 41h..5Ah; every other code is returned unchanged.
constexpr uint16_t UpcaseKey(uint16_t key_code) {
  return key_code >= 0x61 && key_code <= 0x7A ? static_cast<uint16_t>(key_code - 0x20) : key_code;
}

// Lets the user pick one of `count` lines starting at row `top` (window-
// relative inside a window). `item` gives the starting line and returns the
// bar's line. The bar covers columns first_col..last_col; last_col 0 means
// the interior width of the innermost window. Returns 13 for a chosen line,
// 27 for Esc or Alt-X, the matching `ExitKeys` entry, or kMenuPolledEnd.
uint16_t MenuSelect(uint8_t top, uint8_t count, uint8_t& item, uint8_t bar_attr, uint8_t first_col,
                    uint8_t last_col, uint8_t kind);

}  // namespace shared

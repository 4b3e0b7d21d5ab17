#pragma once
// V-INFO's two small dialogs over the information screen: a message box
// that closes itself after 15.1 seconds or on a key, and a choice box of
// three lines picked with the menu.

#include <array>
#include <cstdint>
#include <string_view>

#include "sysinfo/colour_scheme.h"

namespace sysinfo {

// With flush_after set, the key that closed the box is discarded.
void MessageBox(const ColourScheme& colours, std::string_view text, bool flush_after);

// Returns the chosen line 1..3, or esc_value when the user left with Esc or Alt-X.
uint8_t ChoiceBox(const ColourScheme& colours, std::string_view title, const std::array<std::string_view, 3>& items,
                  uint8_t esc_value, uint8_t initial_choice);

}  // namespace sysinfo

#pragma once
// What V-LIGHT draws: the state panel beside rows 9 to 11 and the help screen.

#include <cstdint>

namespace lights {

// An empty line, then " Caps Lock   : On" and the two others at column 60
// of rows 9, 10 and 11 (the word in yellow), then `saved_attr` again and the
// cursor at column 1 of row 23.
void DrawStatePanel(uint8_t saved_attr);

// Clears the screen and shows the logo, the title, the syntax and the
// examples, then the state panel.
void ShowHelpScreen(uint8_t saved_attr);

}  // namespace lights

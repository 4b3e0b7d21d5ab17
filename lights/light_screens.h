#pragma once
// What V-LIGHT draws: the state panel beside rows 9 to 11 and the help screen.

#include <array>
#include <cstdint>
#include <string_view>

namespace lights {

// The help screen's text below the title. Lines ending in "\n" carry a line
// feed inside the text: an empty line follows.
inline constexpr std::array<std::string_view, 9> kHelpLines = {
    " Syntax :  V-LIGHT Key/Extra Action\n",
    " Key    :  CAPS, SCROLL or NUM (short C,S,N)",
    " Extra  :  TURBO for Turbo keyboard rate, FLASH for Flashing lights",
    " Action :  On, Off, Test (short 0=Off, 1=On, T=Test)\n",
    " V-LIGHT Caps On     <=- Will turn Caps Lock on     (Short: V-LIGHT C 1)",
    " V-LIGHT Scroll Off  <=- Will turn Scroll Lock off  (Short: V-LIGHT S 0)",
    " V-LIGHT Num Test    <=- Will test Num Lock         (Short: V-LIGHT N T)",
    " V-LIGHT Turbo       <=- Will enable turbo keyboard rate",
    " V-LIGHT Flash       <=- Will flash the lights",
};

// An empty line, then " Caps Lock   : On" and the two others at column 60
// of rows 9, 10 and 11 (the word in yellow), then `saved_attr` again and the
// cursor at column 1 of row 23.
void DrawStatePanel(uint8_t saved_attr);

// Clears the screen and shows the logo, the title, the syntax and the
// examples, then the state panel.
void ShowHelpScreen(uint8_t saved_attr);

}  // namespace lights

#pragma once
// Screen control of the plain console for the line dialogues (VanCostNL):
// clearing, moving the cursor along the line and its shape. Each works on a
// terminal that takes cursor moves only (terminal_capabilities.h); on a
// pipe or file, or a terminal such as TERM=dumb, the output stays a plain
// transcript.

#include <cstdint>

namespace platform {

// True when standard output is a terminal that takes the controls below.
bool ConsoleControlsScreen();

void ConsoleClearScreen();
void ConsoleClearToEndOfLine();
void ConsoleCursorLeft(int columns);

// The cursor's scan lines as the BIOS takes them (0040:0060 keeps them):
// a shape that starts in the lower half of the cell shows as an underline,
// any other as a block. The terminal's own shape comes back on every way
// back (exit, the ending signals, a stop), and this one after a stop.
void ConsoleSetCursorShape(uint8_t start_line, uint8_t end_line);

}  // namespace platform

#pragma once
// The colour selection dialog: a pop-up window in which the user picks a PC
// text attribute (foreground 0..15, background 0..7, blink) with the arrow
// keys, over a grid of all 128 colour pairs and a sample line in the chosen
// colours. Modal: the screen, cursor and `CurAttr` are as before the call.

#include <cstdint>
#include <string>

namespace shared {

// Opens the 22 x 17 dialog (plus a solid shadow) with its top-left frame
// corner at `left`, `top` (absolute) and runs it until Enter, Esc or Space,
// the key returned. `attribute` gives the start position (bit 7 the blink
// state) and receives the choice unless the dialog ended with Esc.
uint16_t SelectColour(uint8_t left, uint8_t top, uint8_t frame_attr, uint8_t text_attr, uint8_t& attribute);

// The dialog's value line for an attribute: binary, hexadecimal and decimal,
// "00000111,07h,  7" for attribute 7.
std::string ColourValueLine(uint8_t attribute);

}  // namespace shared

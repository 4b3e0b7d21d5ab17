#pragma once
// The closing screen: the product logo and a few lines about the terminal
// program, left on the terminal when V-INFO ends.

#include "sysinfo/colour_scheme.h"

namespace sysinfo {

// Draws the advertisement over the whole screen and puts the cursor at
// column 1 of row 23. With mono_switch ("/M" given) four roles are white
// and light grey, whatever the scheme.
void DrawAdvertisement(const ColourScheme& colours, bool mono_switch);

}  // namespace sysinfo

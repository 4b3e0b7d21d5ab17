#pragma once
// A line of a configuration text on the console, every byte visible and
// the line ended: a UTF-8 text's characters as they are, a code page 437
// text's bytes as their glyphs (0Dh as a note, never a line end). The
// import's "Error in Line" lines and the lines that --diff lists.

#include <string_view>

#include "cfgtool/text_charset.h"

namespace cfgtool {

void ShowTextLine(std::string_view line, TextCharset charset);

}  // namespace cfgtool

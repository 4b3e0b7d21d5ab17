/*
 * Picks the console call that suits the text's character set, then ends the line in either case.
 */
#include "cfgtool/shown_text.h"

#include "platform/terminal/console.h"

namespace cfgtool {

void ShowTextLine(std::string_view line, TextCharset charset) {
  if (charset == TextCharset::Utf8) {
    platform::ConsoleWriteOutside(line);
  } else {
    platform::ConsoleWriteGlyphs(line);
  }
  platform::ConsoleWriteLine("");
}

}  // namespace cfgtool

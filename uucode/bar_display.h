#pragma once
// Shows the progress bar's redraws on the console.

#include <string>

#include "platform/terminal/console.h"

namespace uucode {

// Most updates change nothing and write nothing.
inline void ShowRedraw(const std::string& redraw) {
  if (!redraw.empty()) platform::ConsoleWrite(redraw);
}

}  // namespace uucode

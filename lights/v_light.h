#pragma once
// V-LIGHT's main sequence: the keyboard lights tool for batch files.
//
//   V-LIGHT Caps On | Num 0 | S T     switch a lock, or test it (errorlevel 1 = on)
//   V-LIGHT Turbo                     fastest keyboard repeat rate
//   V-LIGHT Flash                     flash the lights until a key is pressed
//   V-LIGHT                           help screen (errorlevel 2)

#include <vector>

#include "platform/dos/command_line.h"

namespace lights {

// Runs one command line; returns the exit code.
int RunVLight(const std::vector<platform::CommandWord>& words);

}  // namespace lights

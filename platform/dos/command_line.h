#pragma once
// Command-line words as the utilities see them. A word whose characters
// all exist in code page 437 arrives as code page 437 text (so "ä" becomes
// byte 132 and upper-cases as a national letter); any other word arrives
// as its raw bytes, and only its ASCII letters may be upper-cased. Beside
// the text, every word keeps its bytes as given: a file name is those
// bytes, which is what the file system sees.

#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct CommandWord {
  std::string text;
  bool is_cp437 = true;  // false: raw bytes that have no code page 437 form
  std::string bytes = {};  // the argument as given
};

CommandWord CommandWordFrom(std::string_view argument);

// The words after the program name; also records the program name for
// the platform's reports.
std::vector<CommandWord> CommandLineWords(int argc, const char* const* argv);

}  // namespace platform

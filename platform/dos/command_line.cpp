/*
 * Turns argv into command words, trying the code page 437 form first and falling back to the raw
 * bytes when Utf8ToCp437 refuses any part of the argument.
 */
#include "platform/dos/command_line.h"

#include "platform/dos/cp437.h"
#include "platform/dos/io_failure.h"

namespace platform {

CommandWord CommandWordFrom(std::string_view argument) {
  if (auto cp437 = Utf8ToCp437(argument)) return {std::move(*cp437), true, std::string(argument)};
  return {std::string(argument), false, std::string(argument)};
}

std::vector<CommandWord> CommandLineWords(int argc, const char* const* argv) {
  std::vector<CommandWord> words;
  if (argc > 0 && argv[0]) SetProgramName(argv[0]);
  // With argc 0 or 1 the list stays empty.
  for (int i = 1; i < argc; ++i) words.push_back(CommandWordFrom(argv[i]));
  return words;
}

}  // namespace platform

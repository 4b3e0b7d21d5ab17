#pragma once
// The two words that every Linux tool answers, --help and --version. They
// count only as the exact first word of the command line, before the
// utility parses its own (no DOS user types them); every other command
// line is left to the utility.

#include <span>
#include <string_view>

namespace platform {

struct ToolHelp {
  std::string_view command;  // "v-cfg"
  // The utility's own usage text, code page 437, shown as the console
  // shows it; a line feed inside a line is an empty line after it.
  std::span<const std::string_view> usage;
  // What a Linux user needs besides: environment, files, exit codes.
  // Plain ASCII.
  std::span<const std::string_view> notes;
  // The usage text's examples as typed on Linux ("v-cfg E VANTOREL.CFG
  // EXPORT.TXT" for "V-CFG E VANTOREL.CFG EXPORT.TXT"), one command line
  // each, plain ASCII; shown first among the notes.
  std::span<const std::string_view> examples;
};

// --help: the usage text, an empty line, the examples after "On Linux:"
// and the notes; --version: the
// command and the project's version, "v-cfg (Vantorel utilities) 1.0.0".
// Either ends the program with exit code 0; any other first word returns
// at once.
void AnswerHelpOrVersion(int argc, const char* const* argv, const ToolHelp& help);

}  // namespace platform

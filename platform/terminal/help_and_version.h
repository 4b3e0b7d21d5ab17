#pragma once
// The start of every utility's command line. --help and --version count
// only as the exact first word, before the utility parses its own (no DOS
// user types them). Then the rules that every utility keeps (command_line.h):
// "--" ends the words that begin with "-", and any such word that is not in
// the utility's table and names no entry is refused. VANTOREL_MACHINE must
// name a known profile. A refusal is one notice on standard error before
// anything else is written.

#include <span>
#include <string_view>

#include "platform/dos/command_line.h"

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
  // The utility's words that begin with "-" (--help and --version aside).
  std::span<const OptionWord> options = {};
};

// --help: the usage text, an empty line, the examples after "On Linux:"
// and the notes; --version: the
// command and the project's version, "v-cfg (Vantorel utilities) 1.0.0".
// Either ends the program with exit code 0; any other first word returns
// at once.
void AnswerHelpOrVersion(int argc, const char* const* argv, const ToolHelp& help);

// Exit code of a command line that the rules refuse.
inline constexpr int kExitUsage = 2;

// Whether VANTOREL_MACHINE matters to a utility: the ones that do the same
// work on every machine (v-cfg, v-code) take no notice of it.
enum class MachineChoice { Read, Unused };

// The whole start: --help and --version answered, the words parsed by the
// utility's table, the machine's profile checked. An unknown option
// ("dt: unknown option -h; see dt --help") or a missing value ends the
// program with exit code 2, an unknown profile with exit code 1.
CommandLine StartCommandLine(int argc, const char* const* argv, const ToolHelp& help,
                             MachineChoice machine = MachineChoice::Read);

}  // namespace platform

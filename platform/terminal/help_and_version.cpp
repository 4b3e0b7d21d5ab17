/*
 * Runs the start of a utility's command line and hands back the parsed words. StartCommandLine
 * sets the program name, then lets AnswerHelpOrVersion print and exit, and only then parses. A
 * parse fault goes to Refuse, which does not return, so the caller gets a CommandLine only when no
 * fault was found.
 */
#include "platform/terminal/help_and_version.h"

#include <string>
#include <vector>

#include "platform/machine/machine.h"
#include "platform/process/exit.h"
#include "platform/process/notice.h"
#include "platform/terminal/console.h"

namespace platform {

namespace {

// Set by the build from the project's version.
constexpr std::string_view kProjectVersion = VANTOREL_VERSION;

void WriteHelp(const ToolHelp& help) {
  for (std::string_view line : help.usage) {
    // Writes one console line per line feed; "a\n" gives "a" here and the empty remainder below.
    for (size_t feed = line.find('\n'); feed != std::string_view::npos; feed = line.find('\n')) {
      ConsoleWriteLine(line.substr(0, feed));
      line.remove_prefix(feed + 1);
    }
    ConsoleWriteLine(line);
  }
  ConsoleWriteLine("");
  constexpr std::string_view kExamplesLabel = "On Linux: ";
  for (size_t i = 0; i < help.examples.size(); ++i) {
    // Later examples are indented by the label's 10 columns, so they line up under the first.
    const std::string label = i == 0 ? std::string(kExamplesLabel) : std::string(kExamplesLabel.size(), ' ');
    ConsoleWriteLine(label + std::string(help.examples[i]));
  }
  for (std::string_view line : help.notes) ConsoleWriteLine(line);
}

std::string VersionLine(std::string_view command) {
  return std::string(command) + " (Vantorel utilities) " + std::string(kProjectVersion);
}

[[noreturn]] void Refuse(const CommandLineFault& fault, const ToolHelp& help) {
  const std::string see = "; see " + std::string(help.command) + " --help";
  if (fault.kind == CommandLineFault::Kind::UnknownOption) {
    Notice(NoticeText{.before = "unknown option ", .name = fault.word, .after = see});
  } else {
    Notice(NoticeText{.before = {}, .name = fault.word, .after = " needs " + std::string(fault.value) + see});
  }
  Exit(kExitUsage);
}

}  // namespace

void AnswerHelpOrVersion(int argc, const char* const* argv, const ToolHelp& help) {
  if (argc < 2 || !argv[1]) return;
  const std::string_view word = argv[1];
  if (word == "--help") {
    WriteHelp(help);
  } else if (word == "--version") {
    ConsoleWriteLine(VersionLine(help.command));
  } else {
    return;
  }
  Exit(0);
}

CommandLine StartCommandLine(int argc, const char* const* argv, const ToolHelp& help, MachineChoice machine) {
  if (argc > 0 && argv[0]) SetProgramName(argv[0]);
  // Comes before parsing and the machine check, so --help still answers when VANTOREL_MACHINE
  // names an unknown profile.
  AnswerHelpOrVersion(argc, argv, help);
  // With argc 0 both ends are argv, an empty range; a fixed + 1 would put the start past the end.
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  ParsedCommandLine parsed = ParseCommandLine(arguments, help.options);
  if (parsed.fault) Refuse(*parsed.fault, help);
  if (machine == MachineChoice::Read) RefuseUnknownMachine();
  return std::move(parsed.line);
}

}  // namespace platform

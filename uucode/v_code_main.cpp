// V-CODE: UU-encodes a file (E) or decodes UU-encoded text (D). Ends with
// exit code 0, after its own failure messages too; an unchecked input/output
// failure ends it with the DOS error number.

#include <string>

#include "platform/dos/command_line.h"
#include "platform/dos/dos_component.h"
#include "platform/process/exit.h"
#include "platform/terminal/console.h"
#include "platform/terminal/terminal_component.h"
#include "shared/command_words.h"
#include "uucode/decode_command.h"
#include "uucode/encode_command.h"
#include "uucode/screen_texts.h"
#include "uucode/v_code_help.h"

// v-code's machine: DOS and the terminal, for its files and its console.
constexpr platform::MachineServices platform::kMachineServices = {&kDosServices, &kTerminalServices};

int main(int argc, char** argv) {
  platform::AnswerHelpOrVersion(argc, argv, uucode::kVcodeHelp);
  const auto words = platform::CommandLineWords(argc, argv);

  platform::ConsoleWriteLine("");
  platform::ConsoleWriteLine("");
  for (const auto& line : uucode::BannerLines()) platform::ConsoleWriteLine(line);
  platform::ConsoleWriteLine("");

  if (words.size() != 2) {
    for (const auto line : uucode::kUsageLines) platform::ConsoleWriteLine(line);
    platform::Exit(0);
  }

  const std::string mode = shared::UpCaseCommandWord(words[0]);
  // Names are not cut short: a cut path names another file.
  const shared::FileArgument input = shared::FileArgumentFrom(words[1]);
  platform::ConsoleWriteNamedLine("Input  : ", input.shown);
  const char mode_letter = mode.empty() ? '\0' : mode.front();
  if (mode_letter == 'E') {
    uucode::EncodeCommand(input);
  } else if (mode_letter == 'D') {
    uucode::DecodeCommand(input);
  } else {
    platform::ConsoleWriteLine("Syntax error");
  }
  platform::Exit(0);
}

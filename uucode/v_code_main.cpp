// V-CODE: UU-encodes a file (E) or decodes UU-encoded text (D), classic or
// base64. Ends with exit code 0, after its own failure messages too; an
// unchecked input/output failure ends it with the DOS error number.

#include <optional>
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
#include "uucode/data_ends.h"
#include "uucode/v_code_help.h"
#include "uucode/vcode_request.h"

// v-code's machine: DOS and the terminal, for its files and its console.
constexpr platform::MachineServices platform::kMachineServices = {&kDosServices, &kTerminalServices};

int main(int argc, char** argv) {
  const platform::CommandLine command_line =
      platform::StartCommandLine(argc, argv, uucode::kVcodeHelp, platform::MachineChoice::Unused);
  const uucode::VcodeRequest request = uucode::ParseVcodeWords(command_line);
  // Data on standard output: the screen moves to standard error first.
  std::optional<uucode::DataOutput> data_output;
  if (request.standard_output) data_output = uucode::StandardOutputForData();

  platform::ConsoleWriteLine("");
  platform::ConsoleWriteLine("");
  for (const auto& line : uucode::BannerLines()) platform::ConsoleWriteLine(line);
  platform::ConsoleWriteLine("");

  if (request.action == uucode::VcodeAction::Usage) {
    for (const auto line : uucode::kUsageLines) platform::ConsoleWriteLine(line);
    platform::Exit(0);
  }
  // Names are not cut short: a cut path names another file.
  platform::ConsoleWriteNamedLine("Input  : ", request.input.shown);
  switch (request.action) {
    case uucode::VcodeAction::Encode:
      uucode::EncodeCommand(request, data_output);
      break;
    case uucode::VcodeAction::Decode:
      uucode::DecodeCommand(request, data_output);
      break;
    default:
      platform::ConsoleWriteLine("Syntax error");
      break;
  }
  platform::Exit(0);
}

// v-cfg: exports the terminal program's configuration file to an editable
// text file (E) and imports such a text back into it (I).
#include <vector>

#include "cfgtool/driver.h"
#include "cfgtool/v_cfg_help.h"
#include "platform/dos/command_line.h"
#include "platform/dos/dos_component.h"
#include "platform/process/exit.h"
#include "platform/terminal/terminal_component.h"

// v-cfg's machine: DOS and the terminal, for its files and its console.
constexpr platform::MachineServices platform::kMachineServices = {&kDosServices, &kTerminalServices};

int main(int argc, char** argv) {
  platform::AnswerHelpOrVersion(argc, argv, cfgtool::kVcfgHelp);
  const std::vector<platform::CommandWord> words = platform::CommandLineWords(argc, argv);
  platform::Exit(cfgtool::RunVcfg(words));
}

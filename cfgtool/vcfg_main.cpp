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
  const platform::CommandLine line =
      platform::StartCommandLine(argc, argv, cfgtool::kVcfgHelp, platform::MachineChoice::Unused);
  platform::Exit(cfgtool::RunVcfg(line));
}

#include "platform/dos/command_line.h"
#include "platform/dos/dos_component.h"
#include "platform/process/exit.h"
#include "platform/terminal/terminal_component.h"
#include "shared/clock.h"
#include "treetools/dir_tally.h"
#include "treetools/dt_help.h"

// dt's machine: DOS and the terminal for the walk and its lines.
constexpr platform::MachineServices platform::kMachineServices = {
    &kDosServices, &kTerminalServices};

int main(int argc, char** argv) {
  const platform::CommandLine line = platform::StartCommandLine(argc, argv, treetools::kDtHelp);
  shared::InitClock();
  platform::Exit(treetools::RunDirTally(line.words, line.ValueOf("--export")));
}

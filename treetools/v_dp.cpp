/*
 * Runs one directory purge from the command line: the parsed words, standard input for the answer
 * and the --dry-run switch go to RunDirPurge, and what it returns is handed to platform::Exit.
 */
#include <iostream>

#include "platform/dos/command_line.h"
#include "platform/dos/dos_component.h"
#include "platform/process/exit.h"
#include "platform/terminal/terminal_component.h"
#include "shared/clock.h"
#include "treetools/dir_purge.h"
#include "treetools/v_dp_help.h"

// v-dp's machine: DOS and the terminal for the walk and its question.
constexpr platform::MachineServices platform::kMachineServices = {
    &kDosServices, &kTerminalServices};

int main(int argc, char** argv) {
  const platform::CommandLine line = platform::StartCommandLine(argc, argv, treetools::kVdpHelp);
  shared::InitClock();
  platform::Exit(treetools::RunDirPurge(line.words, std::cin, line.Has("--dry-run")));
}

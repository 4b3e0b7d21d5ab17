#include <iostream>

#include "platform/dos/command_line.h"
#include "platform/machine/exit.h"
#include "shared/clock.h"
#include "treetools/dir_purge.h"
#include "treetools/v_dp_help.h"

int main(int argc, char** argv) {
  platform::AnswerHelpOrVersion(argc, argv, treetools::kVdpHelp);
  shared::InitClock();
  auto words = platform::CommandLineWords(argc, argv);
  platform::Exit(treetools::RunDirPurge(words, std::cin));
}

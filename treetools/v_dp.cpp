#include <iostream>

#include "platform/dos/command_line.h"
#include "platform/process/exit.h"
#include "shared/clock.h"
#include "shared/screen_cells.h"
#include "treetools/dir_purge.h"
#include "treetools/v_dp_help.h"

int main(int argc, char** argv) {
  platform::AnswerHelpOrVersion(argc, argv, treetools::kVdpHelp);
  shared::InitClock();
  shared::InitWindows();
  auto words = platform::CommandLineWords(argc, argv);
  platform::Exit(treetools::RunDirPurge(words, std::cin));
}

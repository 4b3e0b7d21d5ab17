#include "platform/dos/command_line.h"
#include "platform/machine/exit.h"
#include "shared/clock.h"
#include "treetools/dir_tally.h"
#include "treetools/dt_help.h"

int main(int argc, char** argv) {
  platform::AnswerHelpOrVersion(argc, argv, treetools::kDtHelp);
  shared::InitClock();
  auto words = platform::CommandLineWords(argc, argv);
  platform::Exit(treetools::RunDirTally(words));
}

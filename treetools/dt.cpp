#include "platform/dos/command_line.h"
#include "platform/process/exit.h"
#include "shared/clock.h"
#include "shared/screen_cells.h"
#include "treetools/dir_tally.h"
#include "treetools/dt_help.h"

int main(int argc, char** argv) {
  platform::AnswerHelpOrVersion(argc, argv, treetools::kDtHelp);
  shared::InitClock();
  shared::InitWindows();
  auto words = platform::CommandLineWords(argc, argv);
  platform::Exit(treetools::RunDirTally(words));
}

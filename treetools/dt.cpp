#include "platform/exit.h"
#include "treetools/arguments.h"
#include "treetools/dir_tally.h"

int main(int argc, char** argv) {
  auto words = treetools::ArgumentWords(argc, argv);
  platform::Exit(treetools::RunDirTally(words));
}

#include <iostream>

#include "platform/exit.h"
#include "treetools/arguments.h"
#include "treetools/dir_purge.h"

int main(int argc, char** argv) {
  auto words = treetools::ArgumentWords(argc, argv);
  platform::Exit(treetools::RunDirPurge(words, std::cin));
}

// v-cfg: exports the terminal program's configuration file to an editable
// text file (E) and imports such a text back into it (I).
#include <vector>

#include "cfgtool/driver.h"
#include "platform/dos/command_line.h"
#include "platform/machine/exit.h"

int main(int argc, char** argv) {
  const std::vector<platform::CommandWord> words = platform::CommandLineWords(argc, argv);
  platform::Exit(cfgtool::RunVcfg(words));
}

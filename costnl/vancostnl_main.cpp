// vancostnl: writes the call-cost table VANCSTNL.CST for a caller in the
// Netherlands. Takes no arguments; works in the current directory.

#include "costnl/cost_table_generator.h"
#include "platform/dos/io_failure.h"
#include "platform/machine/exit.h"

int main(int, char** argv) {
  platform::SetProgramName(argv[0]);
  platform::Exit(costnl::RunCostTableGenerator());
}

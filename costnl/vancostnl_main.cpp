// vancostnl: writes the call-cost table VANCSTNL.CST for a caller in the
// Netherlands, in the current directory. Takes no arguments.

#include "costnl/cost_table_generator.h"
#include "costnl/vancostnl_help.h"
#include "platform/dos/io_failure.h"
#include "platform/process/exit.h"

int main(int argc, char** argv) {
  platform::AnswerHelpOrVersion(argc, argv, costnl::kVancostnlHelp);
  platform::SetProgramName(argv[0]);
  platform::Exit(costnl::RunCostTableGenerator());
}

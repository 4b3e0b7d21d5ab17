// vancostnl: writes the call-cost table VANCSTNL.CST for a caller in the
// Netherlands, in the current directory. Takes no arguments.

#include "costnl/cost_table_generator.h"
#include "costnl/vancostnl_help.h"
#include "platform/bios/bios_component.h"
#include "platform/dos/dos_component.h"
#include "platform/dos/io_failure.h"
#include "platform/process/exit.h"
#include "platform/terminal/terminal_component.h"

// vancostnl's machine: DOS and the terminal for its files and its dialogue,
// the BIOS for the screen it starts on.
constexpr platform::MachineServices platform::kMachineServices = {
    &kDosServices, &kTerminalServices, &kBiosServices};

int main(int argc, char** argv) {
  // Its command line has no words of its own; those given are not read.
  (void)platform::StartCommandLine(argc, argv, costnl::kVancostnlHelp);
  platform::Exit(costnl::RunCostTableGenerator());
}

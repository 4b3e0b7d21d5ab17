// The machine of the tree tools' tests: the services of dt's and v-dp's own
// (dt.cpp, v_dp.cpp).
#include "platform/dos/dos_component.h"
#include "platform/terminal/terminal_component.h"

constexpr platform::MachineServices platform::kMachineServices = {&kDosServices, &kTerminalServices};

// The machine of the DOS component's tests.
#include "platform/dos/dos_component.h"

constexpr platform::MachineServices platform::kMachineServices = {&kDosServices};

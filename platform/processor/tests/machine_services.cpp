// The machine of the processor's tests.
#include "platform/processor/processor_component.h"

constexpr platform::MachineServices platform::kMachineServices = {&kProcessorServices};

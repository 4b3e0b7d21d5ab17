// What the processor component adds to every machine of a program that
// links it: the processor that its probes ask.
#include "platform/machine/machine.h"
#include "platform/processor/cpu_probe.h"

// Registered before main. The component's CMake rule keeps this object in
// every program that links the component, though nothing calls into it.
extern "C" const bool vantorel_processor_services =
    platform::AddServiceInstaller(platform::ServiceLayer::Processor, platform::InstallCpuProbes);

#pragma once
// The processor component's services: the processor that its probes ask
// (platform/processor/cpu_probe.h).

#include "platform/machine/machine_services.h"

namespace platform {

void InstallProcessorComponent(Machine& machine);

inline constexpr ServiceSet kProcessorServices{"processor", InstallProcessorComponent};

}  // namespace platform

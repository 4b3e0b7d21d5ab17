/*
 * Sets up a machine's processor services by handing it straight to InstallCpuProbes.
 */
#include "platform/processor/processor_component.h"

#include "platform/machine/machine.h"
#include "platform/processor/cpu_probe.h"

namespace platform {

void InstallProcessorComponent(Machine& machine) {
  InstallCpuProbes(machine);
}

}  // namespace platform

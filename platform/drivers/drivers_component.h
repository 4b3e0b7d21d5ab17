#pragma once
// The drivers component's services: the idle calls (which idle on the
// terminal's input), the multitaskers, the resident programs and the memory
// managers (whose EMS device chains in front of DOS).

#include "platform/machine/machine_services.h"

namespace platform {

void InstallDriversComponent(Machine& machine);

inline constexpr ServiceSet kDriversServices{"drivers", InstallDriversComponent, {"dos", "terminal"}};

}  // namespace platform

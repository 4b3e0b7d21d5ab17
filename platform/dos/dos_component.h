#pragma once
// The dos component's services: the code page query and the INT 21h system
// services.

#include "platform/machine/machine_services.h"

namespace platform {

void InstallDosComponent(Machine& machine);

inline constexpr ServiceSet kDosServices{"dos", InstallDosComponent};

}  // namespace platform

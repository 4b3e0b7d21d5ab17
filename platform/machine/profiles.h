#pragma once
// The machines that a run can be: the host and the simulated profiles, one
// record each (machine_profile.h).

#include <span>
#include <string_view>

#include "platform/machine/machine_profile.h"

namespace platform {

// The host first, then the simulated profiles.
std::span<const MachineProfile> MachineProfiles();

// The record named `name` ("host" or a simulated profile); null for none.
const MachineProfile* FindProfile(std::string_view name);

}  // namespace platform

#pragma once
// Names of the simulated machine profiles. Each concern keeps its own
// per-profile table keyed by these names; a profile that a concern's table
// does not list gets that concern's default answers.

#include <span>
#include <string_view>

namespace platform {

struct ProfileInfo {
  std::string_view name;
  std::string_view description;
};

std::span<const ProfileInfo> SimulatedProfiles();
bool IsKnownProfile(std::string_view name);

}  // namespace platform

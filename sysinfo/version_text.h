#pragma once
// A version pair as the information screen shows it: major, the decimal
// separator and the minor number as two digits (6.22, 3,05).

#include <string>

#include "sysinfo/system_profile.h"

namespace sysinfo {

std::string VersionText(VersionPair version);

}  // namespace sysinfo

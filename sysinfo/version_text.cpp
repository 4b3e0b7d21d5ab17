/*
 * Joins three pieces of text; a minor number of 5 becomes 05.
 */
#include "sysinfo/version_text.h"

#include "shared/format.h"

namespace sysinfo {

std::string VersionText(VersionPair version) {
  return shared::NumText(version.major) + shared::DecimalSeparator + shared::NumTextZ(version.minor, 2);
}

}  // namespace sysinfo

#pragma once
// The nine utilities that are installed and packaged.

namespace packaging::testing {

inline constexpr const char* kUtilities[] = {"v-cfg", "v-info", "v-color", "vancostnl", "v-light",
                                             "v-dp",  "dt",     "v-code",  "v-sound"};

}  // namespace packaging::testing

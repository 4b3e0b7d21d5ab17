/*
 * Picks one of two constant colour sets: monochrome for screen segment B000h or when the switch
 * was given, normal otherwise.
 */
#include "sysinfo/colour_scheme.h"

#include "shared/format.h"

namespace sysinfo {

namespace {
constexpr uint16_t kMonoSegment = 0xB000;
}

bool IsMonoSwitch(std::string_view first_word) { return shared::UpCaseStr(first_word) == "/M"; }

const ColourScheme& ChooseColourScheme(uint16_t screen_segment, bool mono_switch) {
  return screen_segment == kMonoSegment || mono_switch ? kMonoColours : kNormalColours;
}

}  // namespace sysinfo

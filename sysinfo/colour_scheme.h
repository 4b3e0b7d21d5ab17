#pragma once
// V-INFO's twelve colour roles, chosen once at start: the normal set, or the
// monochrome set on a monochrome adapter or with "/M".

#include <cstdint>
#include <string_view>

namespace sysinfo {

struct ColourScheme {
  uint8_t message_frame;    // message box and sound test frame
  uint8_t message_text;     // message box interior, sound test value
  uint8_t choice_frame;     // choice box frame and backdrop; advertisement bullets
  uint8_t spare1;
  uint8_t choice_title;
  uint8_t choice_text;      // choice box text; advertisement lines
  uint8_t ad_headline;
  uint8_t ad_emphasis;
  uint8_t spare2;
  uint8_t choice_bar;
  uint8_t info_normal;
  uint8_t info_highlight;
};

//                                       msgfr  msgtx  chfr   spare  chtit  chtx   head   emph   spare  chbar  norm   high
inline constexpr ColourScheme kNormalColours{0x19, 0x1E, 0x0B, 0x01, 0x1E, 0x07, 0x03, 0x0E, 0x0B, 0x71, 0x30, 0x3B};
inline constexpr ColourScheme kMonoColours{0x70, 0x7F, 0x70, 0x70, 0x0F, 0x70, 0x7F, 0x7F, 0x70, 0x0F, 0x70, 0x7F};

// "/M" in any case, as the first command-line word.
bool IsMonoSwitch(std::string_view first_word);

const ColourScheme& ChooseColourScheme(uint16_t screen_segment, bool mono_switch);

}  // namespace sysinfo

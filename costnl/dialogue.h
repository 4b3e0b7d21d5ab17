#pragma once
// VanCostNL's console dialogue: bulleted Dutch messages, the banner and the
// area-code prompt with its input field.

#include <cstdint>
#include <string>
#include <string_view>

namespace costnl {

// Text attributes of the dialogue.
namespace attr {
constexpr uint8_t kNormal = 7;
constexpr uint8_t kBannerBullet = 11;
constexpr uint8_t kBannerText = 3;
constexpr uint8_t kField = 9;  // light blue on black
constexpr uint8_t kCount = 14;
constexpr uint8_t kAreaCode = 15;
}  // namespace attr

void Write(std::string_view text);
void WriteLine(std::string_view text = {});
// The bullet (code page 437 character 254), a blank and the text.
void Bulleted(std::string_view text);
void BulletedLine(std::string_view text);
// Text in one attribute, then back to the normal one.
void WriteInAttr(uint8_t attribute, std::string_view text);

void ShowBanner();

// The prompt's field until Enter or Esc; the entered digits (empty after Esc
// or an empty Enter, and when the input ends). Ends the screen line.
std::string ReadAreaCode();

// Waits for j, J, n or N (without echo); true for j. The end of the input
// counts as n.
bool AskYes();

}  // namespace costnl

#include "colorpick/colour_picker.h"

#include "shared/colour_dialog.h"
#include "shared/format.h"
#include "shared/screen_cells.h"

namespace colorpick {

namespace {
// The dialog is 22 columns wide and its shadow takes one more: on the
// 80-column screen it stands at columns 58 to 79, the shadow in column 80.
// A wider terminal gives a wider screen, and the dialog keeps to its corner.
constexpr uint8_t kDialogWidth = 22;
constexpr uint8_t kDialogTop = 1;
constexpr uint8_t kFrameAttr = 0x0B;  // light cyan on black
constexpr uint8_t kTextAttr = 0x07;
constexpr std::string_view kLineEnd = "\r\n";
}  // namespace

uint8_t PickColour() {
  uint8_t attribute = kStartAttribute;
  const auto left = static_cast<uint8_t>(shared::ScreenCols - kDialogWidth);
  (void)shared::SelectColour(left, kDialogTop, kFrameAttr, kTextAttr, attribute);
  return attribute;
}

std::optional<uint8_t> AttributeOfWord(std::string_view word) {
  unsigned base = 10;
  if (word.starts_with("0x") || word.starts_with("0X")) {
    base = 16;
    word.remove_prefix(2);
  } else if (word.starts_with("$")) {
    base = 16;
    word.remove_prefix(1);
  }
  if (word.empty()) return std::nullopt;
  unsigned value = 0;
  for (char c : word) {
    unsigned digit;
    if (c >= '0' && c <= '9') {
      digit = static_cast<unsigned>(c - '0');
    } else if (base == 16 && c >= 'a' && c <= 'f') {
      digit = static_cast<unsigned>(c - 'a' + 10);
    } else if (base == 16 && c >= 'A' && c <= 'F') {
      digit = static_cast<unsigned>(c - 'A' + 10);
    } else {
      return std::nullopt;
    }
    value = value * base + digit;
    if (value > 0xFF) return std::nullopt;
  }
  return static_cast<uint8_t>(value);
}

std::string SelectionReport(uint8_t attribute) {
  const std::string decimal = shared::NumText(attribute);
  std::string report(kLineEnd);
  report += "Another freeware internal VANTOREL utility";
  report += kLineEnd;
  report += "Your selection: " + decimal + ", ascii #" + decimal + ", hex " + shared::HexText2(attribute) + ", bin " +
            shared::BinTextN(attribute, 8);
  report += kLineEnd;
  return report;
}

}  // namespace colorpick

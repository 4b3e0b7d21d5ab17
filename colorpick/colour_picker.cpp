#include "colorpick/colour_picker.h"

#include "shared/colour_dialog.h"
#include "shared/format.h"

namespace colorpick {

namespace {
constexpr uint8_t kDialogLeft = 58;
constexpr uint8_t kDialogTop = 1;
constexpr uint8_t kFrameAttr = 0x0B;  // light cyan on black
constexpr uint8_t kTextAttr = 0x07;
constexpr std::string_view kLineEnd = "\r\n";
}  // namespace

uint8_t PickColour() {
  uint8_t attribute = kStartAttribute;
  (void)shared::SelectColour(kDialogLeft, kDialogTop, kFrameAttr, kTextAttr, attribute);
  return attribute;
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

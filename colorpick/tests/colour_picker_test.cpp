/*
 * Pins the exact report text, line ends included, for attributes from 0 to 255 whose decimal form
 * has one to three digits.
 */
#include "colorpick/colour_picker.h"

#include <gtest/gtest.h>

namespace colorpick {
namespace {

TEST(SelectionReport, DecimalHexAndBinary) {
  struct Case {
    uint8_t attribute;
    const char* line;
  };
  const Case cases[] = {
      {0x07, "Your selection: 7, ascii #7, hex 07, bin 00000111"},
      {0x1F, "Your selection: 31, ascii #31, hex 1F, bin 00011111"},
      {0x8F, "Your selection: 143, ascii #143, hex 8F, bin 10001111"},
      {0x00, "Your selection: 0, ascii #0, hex 00, bin 00000000"},
      {0xFF, "Your selection: 255, ascii #255, hex FF, bin 11111111"},
  };
  for (const Case& c : cases) {
    // The int conversion makes a failure message show the attribute as a number; a uint8_t would
    // be streamed as a character.
    EXPECT_EQ(SelectionReport(c.attribute),
              std::string("\r\nAnother freeware internal VANTOREL utility\r\n") + c.line + "\r\n")
        << int{c.attribute};
  }
}

}  // namespace
}  // namespace colorpick

/*
 * Checks the two text conversions around the dialog, attribute to report and --attr word to
 * attribute, through tables of cases. Both are called directly, so no terminal is needed.
 */
#include "colorpick/colour_picker.h"

#include <gtest/gtest.h>

#include <optional>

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
    EXPECT_EQ(SelectionReport(c.attribute),
              std::string("\r\nAnother freeware internal VANTOREL utility\r\n") + c.line + "\r\n")
        << int{c.attribute};
  }
}

TEST(AttributeOfWord, DecimalOrHexadecimalFrom0To255) {
  struct Case {
    const char* word;
    std::optional<uint8_t> attribute;
  };
  // The range is checked after each digit: "99999999999" goes 9, 99, 999 and is refused at the
  // third, long before unsigned could overflow. Leading zeros add nothing, so "0x0000ff" passes
  // and "007" is decimal 7.
  const Case cases[] = {
      {"0", 0},       {"30", 30},       {"255", 255},     {"007", 7},      {"0x1E", 0x1E}, {"0X1e", 0x1E},
      {"$8f", 0x8F},  {"$FF", 0xFF},    {"0x0000ff", 0xFF},
      {"256", std::nullopt},  {"0x100", std::nullopt}, {"$", std::nullopt},   {"0x", std::nullopt},
      {"", std::nullopt},     {"-1", std::nullopt},    {"+1", std::nullopt},  {"1e", std::nullopt},
      {"0x1G", std::nullopt}, {" 7", std::nullopt},    {"99999999999", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(AttributeOfWord(c.word), c.attribute) << '"' << c.word << '"';
}

}  // namespace
}  // namespace colorpick

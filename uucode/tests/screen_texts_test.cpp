#include "uucode/screen_texts.h"

#include <gtest/gtest.h>

#include <string>

namespace uucode {
namespace {

TEST(MessageNamePart, AMessageWithItsNameIsCutTo80CharactersBetweenCharacters) {
  const std::string message = "Could not open ";  // 15 characters: 65 left for the name
  const std::string two_byte = "\xD0\x9F";         // a UTF-8 character of two bytes
  struct Case {
    std::string name;
    size_t kept;  // bytes of the name
  } cases[] = {
      {"SHORT.BIN", 9},
      {std::string(65, 'N'), 65},
      {std::string(70, 'N'), 65},
      {std::string(64, 'N') + two_byte, 64},              // the character would be cut: it goes whole
      {std::string(63, 'N') + two_byte + "X", 65},        // it fits
      {std::string(63, 'N') + "\xE2\x94\x80" "X", 63},    // a three-byte character at the cut
      {std::string(64, 'N') + "\x9B\x9B", 65},            // not UTF-8: bytes are characters
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MessageNamePart(message, c.name), c.name.substr(0, c.kept)) << c.name.size();
  }
  EXPECT_EQ(MessageNamePart(std::string(80, 'M'), "NAME"), "");
}

}  // namespace
}  // namespace uucode

#include "platform/terminal/console.h"

#include <gtest/gtest.h>

#include "platform/dos/command_line.h"

namespace platform {
namespace {

TEST(Console, ConvertsCodePage437ToUtf8OnlyForAUtf8Locale) {
  const std::string banner_bytes = "\r\xC4\xFE V\x08";
  EXPECT_EQ(ConsoleEncode(banner_bytes, true), "\r\xE2\x94\x80\xE2\x96\xA0 V\x08");
  EXPECT_EQ(ConsoleEncode(banner_bytes, false), banner_bytes);
}

TEST(Console, PcAttributesBecomeSgrColours) {
  struct Case {
    uint8_t attribute;
    const char* sgr;
  } cases[] = {
      {0x07, "\x1b[0;37;40m"},    // light grey on black
      {0x1E, "\x1b[0;93;44m"},    // yellow on blue
      {0x4F, "\x1b[0;97;41m"},    // white on red
      {0x8A, "\x1b[0;92;40;5m"},  // blinking light green
  };
  for (const auto& c : cases) EXPECT_EQ(SgrForAttribute(c.attribute), c.sgr) << int(c.attribute);
}

TEST(CommandLine, WordsBecomeCodePage437WhenEveryCharacterExistsThere) {
  struct Case {
    const char* argument;
    const char* text;
    bool is_cp437;
  } cases[] = {
      {"my.cfg", "my.cfg", true},
      {"\xC3\xA4rger.txt", "\x84rger.txt", true},           // "ärger.txt"
      {"\xE6\x97\xA5.cfg", "\xE6\x97\xA5.cfg", false},      // no code page 437 form
      {"caf\xE9", "caf\xE9", false},                        // not UTF-8 at all
  };
  for (const auto& c : cases) {
    CommandWord word = CommandWordFrom(c.argument);
    EXPECT_EQ(word.text, c.text) << c.argument;
    EXPECT_EQ(word.is_cp437, c.is_cp437) << c.argument;
  }
  const char* argv[] = {"/usr/bin/v-cfg", "e", "x.cfg"};
  auto words = CommandLineWords(3, argv);
  ASSERT_EQ(words.size(), 2u);
  EXPECT_EQ(words[1].text, "x.cfg");
}

}  // namespace
}  // namespace platform

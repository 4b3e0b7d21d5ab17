// The two character sets of a configuration text: each byte's character in
// a UTF-8 text and back, the characters that have no byte, ill-formed UTF-8,
// and the decision for a whole text fed in pieces.

#include "cfgtool/text_charset.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace cfgtool {
namespace {

// Converts code page 437 bytes to UTF-8. The string starts empty, so the result holds this call's
// output alone and can be compared or measured as it is.
std::string InUtf8(std::string_view cp437) {
  std::string out;
  AppendInCharset(out, cp437, TextCharset::Utf8);
  return out;
}

// The count-and-character constructor keeps a 0 byte as a string of length 1; built from a C
// string, byte 00h would give an empty string.
std::string Byte(unsigned value) { return std::string(1, static_cast<char>(value)); }

TEST(TextCharset, EachByteIsWrittenAsItsScreenCharacter) {
  struct Case {
    unsigned byte;
    std::string utf8;
  };
  const Case cases[] = {
      {0x00, "\xE2\x90\x80"},  // ␀, not the blank it shows as
      {0x01, "\xE2\x98\xBA"},  // ☺
      {0x09, "\xE2\x97\x8B"},  // ○
      {0x0A, "\xE2\x97\x99"},  // ◙
      {0x0D, "\xE2\x99\xAA"},  // ♪
      {0x1A, "\xE2\x86\x92"},  // →
      {0x20, " "},
      {0x41, "A"},
      {0x7F, "\xE2\x8C\x82"},  // ⌂
      {0x82, "\xC3\xA9"},      // é
      {0xC4, "\xE2\x94\x80"},  // ─
      {0xFE, "\xE2\x96\xA0"},  // ■
      {0xFF, "\xC2\xA0"},      // no-break space
  };
  for (const Case& c : cases) {
    EXPECT_EQ(InUtf8(Byte(c.byte)), c.utf8) << c.byte;
    // Asked for in code page 437, the same byte must come out unchanged, control bytes such as 00h
    // and 0Ah included.
    std::string same;
    AppendInCharset(same, Byte(c.byte), TextCharset::Cp437);
    EXPECT_EQ(same, Byte(c.byte)) << c.byte;
  }
}

TEST(TextCharset, EveryByteComesBackFromItsCharacter) {
  std::string all;
  // The counter is wider than a byte because it must reach 256 for the loop to end.
  for (unsigned b = 0; b < 256; ++b) all += Byte(b);
  const std::string utf8 = InUtf8(all);
  // The explicit length 5 keeps the leading NUL in the search set. Without it the set would be
  // empty and the check could not fail.
  EXPECT_EQ(utf8.find_first_of(std::string("\0\t\n\r\x1A", 5)), std::string::npos);
  // The limit of 256 characters just covers the whole text, so the round trip leaves nothing out.
  EXPECT_EQ(DecodeUtf8Text(utf8, 256), all);
  EXPECT_EQ(Utf8PrefixLength(utf8, 256), utf8.size());
  // A set drops duplicates: 256 entries prove that no two bytes share a character, which decoding
  // needs to be unambiguous.
  std::set<std::string> characters;
  for (unsigned b = 0; b < 256; ++b) characters.insert(InUtf8(Byte(b)));
  EXPECT_EQ(characters.size(), 256u);
}

// Decoding is all or nothing: "5" followed by the euro sign gives no result, although "5" has a
// byte. Byte 01h can be reached in two ways, from the control character itself and from the face
// it is written as.
TEST(TextCharset, DecodingRefusesCharactersWithoutAByteAndIllFormedUtf8) {
  struct Case {
    const char* what;
    std::string utf8;
    std::optional<std::string> cp437;
  };
  const Case cases[] = {
      {"ASCII controls stand for themselves", std::string("\0\x01\x7F", 3), std::string("\0\x01\x7F", 3)},
      {"Caf\xC3\xA9", "Caf\xC3\xA9", "Caf\x82"},
      {"euro sign", "5\xE2\x82\xAC", std::nullopt},
      {"emoji", "\xF0\x9F\x98\x80!", std::nullopt},
      {"a code page 437 byte", "Caf\x82", std::nullopt},
      {"overlong slash", "\xC0\xAF", std::nullopt},
      {"overlong three bytes", "\xE0\x80\xAF", std::nullopt},
      {"surrogate", "\xED\xA0\x80", std::nullopt},
      {"above 10FFFFh", "\xF4\x90\x80\x80", std::nullopt},
      {"lone continuation", "\x80", std::nullopt},
      {"cut off", "a\xE2\x96", std::nullopt},
  };
  for (const Case& c : cases) {
    // The limit of 255 exceeds the length of each case, so a refusal comes from the characters and
    // not from the limit.
    EXPECT_EQ(DecodeUtf8Text(c.utf8, 255), c.cp437) << c.what;
  }
}

TEST(TextCharset, LimitsCountCharactersNotBytes) {
  std::string long_text;
  for (int i = 0; i < 300; ++i) long_text += "\xC3\xA9";  // é, two bytes
  // 255 characters of two bytes each make a prefix of 510 bytes, out of the 600 in the text.
  EXPECT_EQ(Utf8PrefixLength(long_text, 255), 510u);
  EXPECT_EQ(DecodeUtf8Text(long_text, 255), std::string(255, '\x82'));
  // What lies beyond the limit is not decoded.
  EXPECT_EQ(DecodeUtf8Text("ab\xE2\x82\xAC", 2), "ab");
  EXPECT_EQ(Utf8PrefixLength("a\x80\x80z", 3), 3u);  // a byte that is no UTF-8 is one character
}

TEST(TextCharset, ATextIsUtf8WhenWellFormedThroughoutWithOneCharacterAbove7Fh) {
  struct Case {
    const char* what;
    std::vector<std::string> pieces;
    TextCharset charset;
  };
  const Case cases[] = {
      {"empty", {}, TextCharset::Cp437},
      {"ASCII only", {"Sound True\n", "% x\n"}, TextCharset::Cp437},
      {"UTF-8", {"ConnectString Caf\xC3\xA9\n"}, TextCharset::Utf8},
      {"a character without a byte is still UTF-8", {"x \xE2\x82\xAC\n"}, TextCharset::Utf8},
      {"code page 437", {"ConnectString Caf\x82\n"}, TextCharset::Cp437},
      {"ill-formed in a later piece", {"\xE2\x96\xA0\n", "Caf\x82\n"}, TextCharset::Cp437},
      {"a character split between pieces", {"\xE2", "\x96", "\xA0\n"}, TextCharset::Utf8},
      {"cut off at the end", {"\xE2\x96\xA0 \xE2\x96"}, TextCharset::Cp437},
      {"cut off by a line end", {"\xE2\x96", "\n\xA0"}, TextCharset::Cp437},
  };
  for (const Case& c : cases) {
    // The detector carries an unfinished character from one Feed to the next, so each case needs a
    // new one.
    TextCharsetDetector detector;
    for (const std::string& piece : c.pieces) detector.Feed(piece);
    // The answer is taken after the last piece, because a character still incomplete at that point
    // makes the text code page 437.
    EXPECT_EQ(detector.Charset(), c.charset) << c.what;
  }
}

}  // namespace
}  // namespace cfgtool

/*
 * Checks the text helpers with tables of input and expected output: upper-casing, numbers in fixed
 * widths, padding and trimming, word access, and hexadecimal and binary conversion. Most calls
 * depend on their arguments alone; grouped numbers also read the global thousands separator, which
 * one test changes and puts back. The tables concentrate on the limits, such as zero widths,
 * overflow, length caps and malformed digits. A final test covers command words, where a flag
 * chooses between two upper-casing rules.
 */
#include "shared/format.h"

#include <gtest/gtest.h>

#include <string>

#include "shared/command_words.h"

namespace shared {
namespace {

using namespace std::string_literals;

// The letters are single bytes in the PC code page, so 0x91 becomes 0x92 through a fixed pairing
// and not by subtracting 32 as for ASCII.
TEST(Format, UpCaseMapsAsciiAndTheNineNationalLetters) {
  EXPECT_EQ(UpCaseStr("a\x91\x9B"), "A\x92\x9D");
  const std::string national_lower = "\x81\x82\x84\x86\x87\x91\x94\x9B\xA4";
  const std::string national_upper = "\x9A\x90\x8E\x8F\x80\x92\x99\x9D\xA5";
  EXPECT_EQ(UpCaseStr(national_lower), national_upper);
  // Upper-case letters, other codes (225 is sharp s) and upper national letters stay.
  const std::string unchanged = "AZ09 \xE1\x9A\x90\xA0\x83"s;
  EXPECT_EQ(UpCaseStr(unchanged), unchanged);
  EXPECT_EQ(UpCaseChar('z'), 'Z');
}

// A number too long for its width keeps its rightmost characters behind a question mark: 12345 in
// 4 gives "?345". The sign and the separators count as characters, so -123 in 3 gives "?23" and
// 1234567 grouped in 5 gives "?.567". Width 0 still yields one "?". Zero padding goes before the
// sign, hence "0-5".
TEST(Format, NumbersInFixedWidthsMarkOverflowWithAQuestionMark) {
  struct Case {
    std::string got, expected;
  } cases[] = {
      {NumText(0), "0"},
      {NumText(-2147483647 - 1), "-2147483648"},
      {NumText(2147483647), "2147483647"},
      {NumTextW(42, 4), "  42"},
      {NumTextW(12345, 4), "?345"},
      {NumTextW(7, 1), "7"},
      {NumTextW(0, 3), "  0"},
      {NumTextW(-12, 3), "-12"},
      {NumTextW(-123, 3), "?23"},
      {NumTextW(5, 0), "?"},
      {NumTextW(12, 1), "?"},
      {NumTextW(1, 20), std::string(19, ' ') + "1"},
      {NumTextZ(5, 2), "05"},
      {NumTextZ(123, 2), "?3"},
      {NumTextZ(-5, 3), "0-5"},
      {NumTextZ(7, 0), "?"},
      {NumTextGrouped(999, 5), "  999"},
      {NumTextGrouped(1000, 5), "1.000"},
      {NumTextGrouped(1234567, 12), "   1.234.567"},
      {NumTextGrouped(1234567, 5), "?.567"},
      {NumTextGrouped(2147483647, 13), "2.147.483.647"},
      {NumTextGrouped(0, 0), "?"},
      {NumTextGrouped(12, 0), "?"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(Format, GroupingUsesTheThousandsSeparatorSetting) {
  // The separator is a global that the other number test expects to be a full stop. The checks
  // here do not stop the test when they fail, so the restore below is still reached.
  const std::string saved = ThousandsSeparator;
  ThousandsSeparator = ",";
  EXPECT_EQ(NumTextGrouped(1234567, 9), "1,234,567");
  ThousandsSeparator = "";
  // With no separator the seven digits stand alone and the width of 9 is made up with two blanks.
  EXPECT_EQ(NumTextGrouped(1234567, 9), "  1234567");
  ThousandsSeparator = saved;
  EXPECT_EQ(DecimalSeparator, ",");
  EXPECT_EQ(DecimalDigits, 2);
}

// Reading stops at the first character that is not a digit, so a sign or a leading blank gives 0
// at once. A value above 2147483647 also gives 0, not a clipped number, which makes it look the
// same as text without digits.
TEST(Format, TextNumReadsLeadingDigitsOnly) {
  struct Case {
    const char* text;
    int32_t value;
  } cases[] = {
      {"", 0},          {"2147483647", 2147483647}, {"2147483648", 0}, {"99999999999999999999", 0},
      {"007", 7},       {"-5", 0},                  {"+5", 0},         {"x1", 0},
      {"12ab", 12},     {" 12", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(TextNum(c.text), c.value) << '"' << c.text << '"';
}

// Padding stops at 255 characters and repeated characters at 132: 250 characters plus 10 blanks
// gain only 5. Padding never shortens a longer text. Trimming removes blanks but stops at a tab,
// so "  \ta " keeps its tab.
TEST(Format, PaddingTrimmingAndCharacterSets) {
  struct Case {
    std::string got, expected;
  } cases[] = {
      {PadLeft("ab", 4), "  ab"},
      {PadLeft("abcde", 4), "abcde"},
      {PadLeft("", 300), std::string(255, ' ')},
      {PadRight("ab", 4), "ab  "},
      {PadRight("abcde", 4), "abcde"},
      {AppendBlanks("ab", 2), "ab  "},
      {AppendBlanks(std::string(250, 'x'), 10), std::string(250, 'x') + "     "},
      {RepeatChar('\xC4', 3), "\xC4\xC4\xC4"},
      {RepeatChar('-', 200), std::string(132, '-')},
      {RepeatChar('-', 0), ""},
      {TrimLeft("  \ta "), "\ta "},
      {TrimRight(" a\t  "), " a\t"},
      {TrimLeft("   "), ""},
      {DeleteChars("$12 $34", CharSet("$ ")), "1234"},
      {ReplaceChars("a\tb\tc", CharSet("\t"), ' '), "a b c"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);
}

// A tab is skipped in front of a word but does not end one, so "key\tvalue" is a single word.
// WordAt returns at most 80 characters while DeleteWordAt removes the whole word, all 100 in the
// long case. Word numbers start at 1; 0 or a number past the last word gives an empty word and
// deletes nothing.
TEST(Format, WordsAreSeparatedByBlanksWithTabsSkippedBeforeAWord) {
  struct Case {
    std::string text;
    int n;
    std::string word, after_delete;
  } cases[] = {
      {"  a  b", 2, "b", "  a  "},
      {"a", 2, "", "a"},
      {"Keyword   value", 1, "Keyword", "   value"},
      {"\t\tkey\tvalue next", 1, "key\tvalue", "\t\t next"},
      {"one two three", 3, "three", "one two "},
      {"", 1, "", ""},
      {"   ", 1, "", "   "},
      {"x " + std::string(100, 'w'), 2, std::string(80, 'w'), "x "},
      {"a b", 0, "", "a b"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WordAt(c.text, c.n), c.word) << '"' << c.text << "\" " << c.n;
    EXPECT_EQ(DeleteWordAt(c.text, c.n), c.after_delete) << '"' << c.text << "\" " << c.n;
  }
}

TEST(Format, SmallRoutines) {
  EXPECT_EQ(YesNoText(1), "Yes");
  EXPECT_EQ(YesNoText(200), "Yes");
  EXPECT_EQ(YesNoText(0), "No ");
  EXPECT_EQ(BcdValue(0x59), 59);
  // Each half byte counts as a decimal place without a range check: 15 * 10 + 15 = 165.
  EXPECT_EQ(BcdValue(0xFF), 165);
  // A root keeps its backslash, since "C:" alone would mean the current directory of the drive.
  // "AB\" has the same length but no colon, so it loses its backslash.
  struct Case {
    const char* path;
    const char* stripped;
  } paths[] = {
      {"C:\\DOS\\", "C:\\DOS"}, {"C:\\", "C:\\"}, {"\\", ""}, {"", ""}, {"DOS", "DOS"}, {"AB\\", "AB"},
  };
  for (const auto& p : paths) EXPECT_EQ(StripTrailingBackslash(p.path), p.stripped) << p.path;
}

TEST(Format, HexadecimalAndBinaryTexts) {
  EXPECT_EQ(HexDigit(9), '9');
  EXPECT_EQ(HexDigit(10), 'A');
  EXPECT_EQ(HexDigit(15), 'F');
  EXPECT_EQ(HexText8(0xCADBBE3D), "CADBBE3D");
  EXPECT_EQ(HexText8(0), "00000000");
  EXPECT_EQ(HexText4(0x0A0B), "0A0B");
  EXPECT_EQ(HexText2(0x7), "07");
  // One invalid character makes the whole value 0, including a $ prefix or an h suffix. Digits
  // beyond eight push the highest ones out: "123456789" leaves 23456789h = 591751049, and 32
  // leading zeros do no harm to the final A.
  struct Case {
    const char* text;
    uint32_t value;
  } hex[] = {
      {"1f", 31}, {"1G", 0}, {"123456789", 591751049}, {"", 0}, {"FFFFFFFF", 0xFFFFFFFF},
      {"$1F", 0}, {"1Fh", 0}, {"00000000000000000000000000000000A", 10},
  };
  for (const auto& h : hex) EXPECT_EQ(HexValue(h.text), h.value) << h.text;
  EXPECT_EQ(BinText(5), "00000101");
  EXPECT_EQ(BinText(255), "11111111");
  // The width goes from 8 to 16 digits as soon as the value no longer fits in a byte.
  EXPECT_EQ(BinText(256), "0000000100000000");
  // Keeps the lowest digits: 1F5h is 1 1111 0101, and the ninth bit is dropped.
  EXPECT_EQ(BinTextN(0x1F5, 8), "11110101");
  EXPECT_EQ(BinTextN(5, 0), "");
  EXPECT_EQ(BinTextN(5, 3), "101");
}

TEST(CommandWords, RawWordsUpCaseOnlyTheirAsciiLetters) {
  // With the flag set the national letters are mapped too, so 0x84 becomes 0x8E.
  EXPECT_EQ(UpCaseCommandWord({"\x84rger.txt", true}), "\x8E" "RGER.TXT");
  // UTF-8 bytes 0x84 and 0x81 would change under the national rule.
  const std::string raw = "\xE2\x84\x81x.cfg";
  // With the flag clear only the x and the extension change, and the three bytes of the UTF-8
  // character survive intact.
  EXPECT_EQ(UpCaseCommandWord({raw, false}), "\xE2\x84\x81X.CFG");
}

}  // namespace
}  // namespace shared

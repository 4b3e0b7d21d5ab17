// The text the export writes: header, sections, and the values of a record
// whose settings are all zero, where every encoding shows its plain form.

#include "cfgtool/export_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cfgtool/keyword_table.h"

namespace cfgtool {
namespace {

// A fixed date keeps the header predictable: it must come out as "1-Jan-1995", the day without a
// leading zero.
constexpr platform::LocalDateTime kNewYear1995{1995, 1, 1, 0, 0, 0, 0, 0};

// Splits at each CR LF and drops it. The text must end with CR LF: otherwise find gives npos, and
// npos + 2 wraps round to 1, which sends the loop back to the start of the text.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

ConfigRecord ZeroRecord() {
  ConfigRecord record;
  record.bytes[kFingerprintOffset] = 3;
  return record;
}

TEST(ExportText, HeaderSectionsAndLineEnds) {
  const std::string text = ExportText(ZeroRecord(), "MY.CFG", "MY.TXT", kNewYear1995);
  ASSERT_TRUE(text.ends_with("\r\n"));
  // Every line ends with CR LF and no other CR or LF stands alone.
  std::size_t cr = 0, lf = 0, crlf = 0;
  // Equal counts prove the pairing: a lone CR raises only cr, a lone LF only lf. At the last index
  // compare sees just one character, which cannot equal the pair, so the loop stays in range.
  for (std::size_t i = 0; i < text.size(); ++i) {
    cr += text[i] == '\r';
    lf += text[i] == '\n';
    crlf += text.compare(i, 2, "\r\n") == 0;
  }
  EXPECT_EQ(cr, crlf);
  EXPECT_EQ(lf, crlf);

  const std::vector<std::string> lines = Lines(text);
  // 20 header lines, then for each of 25 sections an empty line, a title and a ruler, and 484
  // keyword lines: 579 in all.
  ASSERT_EQ(lines.size(), 20u + 25u * 3u + 484u);
  EXPECT_EQ(lines[1], "% --- VCFG \xFE Vantorel easy configuration \xFE Another Vantorel utility ---");
  EXPECT_EQ(lines[3], "% Configuration Exported from MY.CFG Version ");  // an empty version text
  EXPECT_EQ(lines[4], "% Exported 1-Jan-1995");
  EXPECT_EQ(lines[12], "% To Import from this file: V-CFG15 I MY.CFG MY.TXT");
  EXPECT_EQ(lines[19], "");
  EXPECT_EQ(lines[20], "");
  EXPECT_EQ(lines[21], "% Screen and colours");
  EXPECT_EQ(lines[22], "%------------------| |-->");
  EXPECT_EQ(lines[23], "AutoPaletteMono      0");
  // Index 23 is the first keyword line of the first section, so 23 + 15 is its sixteenth.
  EXPECT_EQ(lines[23 + 15], "BackgroundHigh       False");  // 426 follows the 15th line
  EXPECT_EQ(lines.back(), "FaxNum               ");

  std::vector<std::string> titles;  // after the 20 header lines
  // Header lines start with "% " too, so the scan begins behind them. A section's ruler starts
  // with "%-" and is not taken for a title.
  for (std::size_t i = 20; i < lines.size(); ++i) {
    if (lines[i].starts_with("% ")) titles.push_back(lines[i]);
  }
  EXPECT_EQ(titles.size(), 25u);
  EXPECT_EQ(titles.back(), "% FAX ");
}

TEST(ExportText, AllZeroSettingsShowEachEncodingsPlainForm) {
  // Built by count, because a string made from the literal "\0" would end at once and be empty.
  const std::string nul(1, '\0');
  struct Case {
    int keyword;
    std::string line;
  };
  const std::string uart_triplet = "$0000 $00 $00 ";
  std::string uart;
  for (int i = 0; i < 8; ++i) uart += uart_triplet;
  // Blanks at the end of a line count: CustomRegs ends with one, SoundOnOff does not. An empty
  // text with further values behind it can show as "_", as in Boss__1, which keeps those values at
  // their places; DateSep, alone on its line, shows nothing.
  const Case cases[] = {
      {K("WindowSound"), "WindowSound          False"},
      {K("ScreenBlankSeconds"), "ScreenBlankSeconds   0"},
      {K("CustomRegs"), "CustomRegs           0 0 0 0 0 0 0 0 0 0 0 0 "},
      {K("CustomNote"), "CustomNote              "},
      {K("UArtSettings"), "UArtSettings         " + uart},
      {K("FindDrives"), "FindDrives           $00000000"},
      {K("SoundOnOff"), "SoundOnOff           0 0"},
      {K("DateSep"), "DateSep              "},
      {K("TagChar"), "TagChar              " + nul},
      {K("External__1"), "External__1          _ "},
      {K("Internal__10"), "Internal__10         False " + nul},
      {K("Z_Signature"), "Z_Signature          "},
      {K("PRecs__1"), "PRecs__1             _ _ _ False False False False False " + nul + " _ _ False "},
      {K("Term__1"), "Term__1              0 _ _ False False False False False False False False"},
      {K("User__1"),
       "User__1              _ _ _ _ False False False False False False False False False False _ 0:0/0 False 0 0  "},
      {K("Boss__1"), "Boss__1              _ _ 0 0 _ False False"},
      {K("AutoRequest_10"), "AutoRequest_10       0 0 "},
      {K("BBSpos"), "BBSpos               0 0 0 0 0 0 0 0 0 0 0 0 "},
      {K("GMT"), "GMT                  0"},
  };
  const ConfigRecord record = ZeroRecord();
  for (const Case& c : cases) EXPECT_EQ(KeywordLine(record, c.keyword), c.line) << kKeywordNames[c.keyword];
}

TEST(ExportText, ValuesComeFromTheirOffsets) {
  ConfigRecord record = ZeroRecord();
  // GMT is a signed number of two bytes, so FF FF reads as -1 and not as 65535.
  record.bytes[16625] = 0xFF;  // GMT -1
  record.bytes[16626] = 0xFF;
  record.bytes[1804] = 1;  // Sound
  // User__1's node address 2:238/1 and a Device__3 name "My modem".
  const std::uint8_t address[] = {2, 0, 238, 0, 1, 0, 0, 0};
  // The address is four 16-bit numbers, low byte first: 2, 238, 1 and 0. The last one, being 0, is
  // left out of the text, which gives 2:238/1.
  std::copy(std::begin(address), std::end(address), record.bytes.begin() + 12256);
  const std::string name = "My modem";
  // Device__3 starts at byte 493 with two one-byte values, so its name has the length byte at 495
  // and its characters from 496. The line shows the blank in the name as "_", so the name stays
  // one word.
  record.bytes[493 + 2] = static_cast<std::uint8_t>(name.size());
  std::copy(name.begin(), name.end(), record.bytes.begin() + 493 + 3);
  // Z_Signature holds 3 of its 10 characters; the rest is not shown.
  const std::uint8_t signature[] = {3, 0x41, 0x42, 0x43, 0x44, 0x45};
  // The first element is the length byte; 44h and 45h lie beyond that length and must not appear
  // in the line.
  std::copy(std::begin(signature), std::end(signature), record.bytes.begin() + 4859);

  EXPECT_EQ(KeywordLine(record, K("GMT")), "GMT                  -1");
  EXPECT_EQ(KeywordLine(record, K("Sound")), "Sound                True");
  EXPECT_TRUE(KeywordLine(record, K("User__1")).find(" _ 2:238/1 False ") != std::string::npos);
  EXPECT_TRUE(KeywordLine(record, K("Device__3")).starts_with("Device__3            0 0 My_modem 0 False"));
  EXPECT_EQ(KeywordLine(record, K("Z_Signature")), "Z_Signature          414243");
}

// In UTF-8 every line is its code page 437 line in UTF-8; the bytes of a
// value that would break a line (CR, LF, 1Ah) are characters, so the only
// CR and LF are the line ends.
TEST(ExportText, Utf8TextIsEachLineInUtf8WithCrLfLineEnds) {
  ConfigRecord record = ZeroRecord();
  const std::string fax_from = "a\r\nb\x1A\tc";
  // The length byte at 16538 becomes 7, and the characters follow from 16539.
  record.bytes[16538] = static_cast<std::uint8_t>(fax_from.size());
  std::copy(fax_from.begin(), fax_from.end(), record.bytes.begin() + 16539);

  const std::string utf8 = ExportText(record, "MY.CFG", "MY.TXT", kNewYear1995, TextCharset::Utf8);
  const std::vector<std::string> lines = Lines(utf8);
  ASSERT_EQ(lines.size(), 20u + 25u * 3u + 484u);
  // A raw CR LF inside the value would raise this count and the number of lines alike; the fixed
  // total asserted above catches that case, and this count catches a lone CR.
  EXPECT_EQ(std::count(utf8.begin(), utf8.end(), '\r'), static_cast<long>(lines.size()));
  EXPECT_EQ(std::count(utf8.begin(), utf8.end(), '\n'), static_cast<long>(lines.size()));
  EXPECT_EQ(lines[1], "% --- VCFG \u25A0 Vantorel easy configuration \u25A0 Another Vantorel utility ---");
  EXPECT_EQ(lines[12], "% To Import from this file: V-CFG15 I MY.CFG MY.TXT");
  EXPECT_EQ(lines.back(), "FaxNum               ");
  // CR, LF, 1Ah and tab appear here as the characters 266A, 25D9, 2192 and 25CB, between the
  // line's real ends.
  EXPECT_NE(utf8.find("\r\nFaxFrom              a\u266A\u25D9b\u2192\u25CBc\r\n"), std::string::npos);
  EXPECT_NE(utf8.find("\r\nTagChar              \u2400\r\n"), std::string::npos);  // byte 00h

  // With its length at 0 the value is empty, although its characters stay in the record. Otherwise
  // its raw CR LF would make Lines split the code page 437 text once more, and the two texts could
  // not be compared line by line.
  record.bytes[16538] = 0;  // the code page 437 text has no line break inside a value then
  const std::string cp437 = ExportText(record, "MY.CFG", "MY.TXT", kNewYear1995);
  const std::vector<std::string> cp437_lines = Lines(cp437);
  const std::vector<std::string> utf8_lines =
      Lines(ExportText(record, "MY.CFG", "MY.TXT", kNewYear1995, TextCharset::Utf8));
  // Must stop the test on a mismatch, since the loop uses one index for both lists.
  ASSERT_EQ(utf8_lines.size(), cp437_lines.size());
  for (std::size_t i = 0; i < cp437_lines.size(); ++i) {
    std::string expected;
    // Appends to its first argument, so each round needs a fresh string.
    AppendInCharset(expected, cp437_lines[i], TextCharset::Utf8);
    EXPECT_EQ(utf8_lines[i], expected) << "line " << i + 1;
  }
}

}  // namespace
}  // namespace cfgtool

// One import line at a time: which lines are skipped, refused or reported,
// and which bytes each accepted line writes.

#include "cfgtool/import_text.h"

#include <gtest/gtest.h>

#include <random>
#include <span>
#include <string>
#include <vector>

#include "cfgtool/keyword_table.h"
#include "cfgtool/record_layout.h"

namespace cfgtool {
namespace {

ConfigRecord PatternRecord() {
  ConfigRecord record;
  for (std::size_t i = 0; i < kConfigRecordSize; ++i) record.bytes[i] = static_cast<std::uint8_t>(i * 13 + 5);
  return record;
}

std::vector<std::size_t> ChangedBytes(const ConfigRecord& a, const ConfigRecord& b) {
  std::vector<std::size_t> changed;
  for (std::size_t i = 0; i < kConfigRecordSize; ++i) {
    if (a.At(i) != b.At(i)) changed.push_back(i);
  }
  return changed;
}

TEST(ImportLine, KindsOfLines) {
  struct Case {
    std::string line;
    LineOutcome outcome;
    int keyword;
  };
  const Case cases[] = {
      {"", LineOutcome::Skipped, 0},
      {"   \t  ", LineOutcome::Skipped, 0},
      {"% a comment", LineOutcome::Skipped, 0},
      {";Sound True", LineOutcome::Skipped, 0},
      {"  % not a comment", LineOutcome::NotAKeyword, 0},  // only the first character counts
      {"Foo 1", LineOutcome::NotAKeyword, 0},
      {"Device_1 5", LineOutcome::NotAKeyword, 0},
      {"Sound", LineOutcome::Applied, K("Sound")},
      {"devICE__1 5", LineOutcome::Applied, K("Device__1")},
      {"Sound\tTrue", LineOutcome::Applied, K("Sound")},  // a tab after the keyword separates
      {"UseComposer True", LineOutcome::KeywordNoField, kKeywordUseComposer},
      {"ReservedEntry", LineOutcome::KeywordNoField, kKeywordReserved},
      {"--------------------- x", LineOutcome::KeywordNoField, kKeywordRuler},
  };
  for (const Case& c : cases) {
    ConfigRecord record = PatternRecord();
    const LineResult result = ApplyImportLine(c.line, record);
    EXPECT_EQ(result.outcome, c.outcome) << c.line;
    EXPECT_EQ(result.keyword, c.keyword) << c.line;
    if (c.outcome != LineOutcome::Applied) {
      EXPECT_TRUE(ChangedBytes(record, PatternRecord()).empty()) << c.line;
    }
  }
}

// A line and the bytes it stores from `offset` on.
struct StoredBytes {
  std::string line;
  std::size_t offset;
  std::vector<std::uint8_t> bytes;
};

void ExpectStoredBytes(std::span<const StoredBytes> cases, TextCharset charset) {
  for (const StoredBytes& c : cases) {
    ConfigRecord record = PatternRecord();
    ASSERT_EQ(ApplyImportLine(c.line, record, charset).outcome, LineOutcome::Applied) << c.line;
    const std::vector<std::uint8_t> got(record.bytes.begin() + static_cast<long>(c.offset),
                                        record.bytes.begin() + static_cast<long>(c.offset + c.bytes.size()));
    EXPECT_EQ(got, c.bytes) << c.line;
  }
}

TEST(ImportLine, StoresValuesAtTheirOffsets) {
  const StoredBytes cases[] = {
      {"Sound True", 1804, {1}},
      {"sound true", 1804, {1}},
      {"Sound Yes", 1804, {0}},
      {"ScreenBlankSeconds 70000", 232, {0x70, 0x11}},
      {"GMT -1", 16625, {0xFF, 0xFF}},  // the minus sign the export writes is read back
      {"GMT 60", 16625, {60, 0}},
      {"Z_Signature 414243", 4859, {3, 0x41, 0x42, 0x43}},
      {"SoundOnOff 1\t\t2", 982, {1, 0, 2, 0}},  // tabs separate values
      {"UArtSettings $03F8 $04 $01 $02F8 $03 $02", 349, {0xF8, 0x03, 0x04, 0x01, 0xF8, 0x02, 0x03, 0x02}},
      {"Internal__10 True Z", 4892, {1, 'Z'}},
      {"FaxFrom    John  Smith  ", 16538, {13, 'J', 'o', 'h', 'n', ' ', ' ', 'S', 'm', 'i', 't', 'h', ' ', ' '}},
      {"PauseChar ABCDEFGHIJKLMNOPQRSTUVWXYZ", 949, {20, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L',
                                                    'M', 'N', 'O', 'P', 'Q', 'R', 'S', 'T'}},
      {"Boss__1 _ x", 14269, {0}},  // a single blank is stored as the empty text
      {"External__1 _ x", 1012, {1, ' '}},
  };
  ExpectStoredBytes(cases, TextCharset::Cp437);
}

// Device__3 is bytes 493 to 548; a line naming only its first value sets
// all 23 (the missing ones from empty words) and nothing else.
TEST(ImportLine, ALineSetsEveryFieldOfItsKeywordAndNoOther) {
  ConfigRecord record = PatternRecord();
  ASSERT_EQ(ApplyImportLine("Device__3 5", record).outcome, LineOutcome::Applied);
  for (std::size_t b : ChangedBytes(record, PatternRecord())) {
    EXPECT_TRUE(b >= 493 && b <= 548) << "byte " << b;
  }
  EXPECT_EQ(record.At(493), 5);
  EXPECT_EQ(record.At(494), 0);        // value 2, missing: 0
  EXPECT_EQ(record.At(495), 0);        // value 3, an empty text
  EXPECT_EQ(record.At(493 + 27), 0);   // value 5, a flag: false
  EXPECT_EQ(record.At(493 + 29), PatternRecord().At(493 + 29));  // a character keeps its value
}

// Any words on any keyword's line reach only that keyword's fields.
TEST(ImportLine, NoLineWritesOutsideItsKeywordsFields) {
  std::mt19937 random(7);
  const std::string alphabet = "0123456789ABCDEFabcdef$_:/.@-xyzTRUE \t";
  for (int keyword = 1; keyword <= kKeywordCount; ++keyword) {
    std::vector<bool> own(kConfigRecordSize, false);
    for (const ValueSlot& slot : LayoutOfKeyword(keyword).values) {
      for (std::size_t i = 0; i < slot.field.width; ++i) own[slot.offset + i] = true;
    }
    for (int trial = 0; trial < 4; ++trial) {
      std::string line(kKeywordNames[keyword]);
      line += ' ';
      while (line.size() < kMaxLineLength) line += alphabet[random() % alphabet.size()];
      ConfigRecord record = PatternRecord();
      ApplyImportLine(line, record);
      for (std::size_t b : ChangedBytes(record, PatternRecord())) {
        ASSERT_TRUE(own[b]) << kKeywordNames[keyword] << " wrote byte " << b;
      }
    }
  }
}

// A line is read up to its 4096th character: values behind it are missing.
TEST(ImportLine, ValuesBeyondTheLongestLineAreMissing) {
  ConfigRecord record = PatternRecord();
  std::string line = "PRecs__1 " + std::string(60 + 4096 - 255, 'a') + " " + std::string(60, 'b') + " " +
                     std::string(60, 'c') + " True True True True True X " + std::string(30, 'd') + " e True 4142";
  ASSERT_GT(line.size(), kMaxLineLength);
  ApplyImportLine(line.substr(0, kMaxLineLength), record);
  const std::size_t precs = 4894;
  EXPECT_EQ(record.At(precs), 20);          // value 1 cut to its capacity
  EXPECT_EQ(record.At(precs + 119), 30);    // value 10
  EXPECT_EQ(record.At(precs + 180), 1);     // value 11 ends at character 4092
  EXPECT_EQ(record.At(precs + 241), 0);     // value 12 is cut to "Tru": false
  EXPECT_EQ(record.At(precs + 242), 0);     // the hexadecimal bytes are missing
}

// A UTF-8 line stores the code page 437 byte of each character; the text's
// own tabs separate, the characters of CR, LF, 1Ah, 09h and 00h are bytes of
// a value wherever they stand.
TEST(ImportLine, Utf8LinesStoreTheCodePage437BytesOfTheirCharacters) {
  const StoredBytes cases[] = {
      {"ConnectString Caf\u00E9", 2368, {4, 'C', 'a', 'f', 0x82}},
      {"connectstring\tCaf\u00E9 more", 2368, {4, 'C', 'a', 'f', 0x82}},
      {"ConnectString \u25CBAT\u25D9", 2368, {4, 0x09, 'A', 'T', 0x0A}},  // ○ first is no tab
      {"ConnectString a\x01\u263A", 2368, {3, 'a', 0x01, 0x01}},           // raw or as ☺
      {"FaxFrom  \u266A\u25D9\u2192 \u2400 x", 16538, {7, 0x0D, 0x0A, 0x1A, ' ', 0x00, ' ', 'x'}},
      {"PauseChar \u2302\u00A0", 949, {2, 0x7F, 0xFF}},
      {"SoundOnOff 1\t\t2", 982, {1, 0, 2, 0}},
      {"Internal__10 True \u2660", 4892, {1, 0x06}},
  };
  ExpectStoredBytes(cases, TextCharset::Utf8);
}

TEST(ImportLine, AUtf8CharacterWithoutACodePage437ByteMakesAnErrorLine) {
  struct Case {
    std::string line;
    LineOutcome outcome;
  };
  const Case cases[] = {
      {"ConnectString 5\u20AC", LineOutcome::NoCodePageByte},
      {"Sound True \u20AC", LineOutcome::NoCodePageByte},  // after the last value too
      {"UseComposer \U0001F600", LineOutcome::NoCodePageByte},
      {"ConnectString Caf\x82", LineOutcome::NoCodePageByte},  // no UTF-8
      {"% \u20AC in a comment", LineOutcome::Skipped},
      {"Caf\u00E9 1", LineOutcome::NotAKeyword},
  };
  for (const Case& c : cases) {
    ConfigRecord record = PatternRecord();
    EXPECT_EQ(ApplyImportLine(c.line, record, TextCharset::Utf8).outcome, c.outcome) << c.line;
    EXPECT_TRUE(ChangedBytes(record, PatternRecord()).empty()) << c.line;
  }
}

// The longest line is 255 characters in either character set: a UTF-8 line
// of é is read as far as its code page 437 twin, whatever its bytes.
TEST(ImportLine, TheLongestLineOfAUtf8TextCountsCharacters) {
  for (std::size_t length : {kMaxLineLength - 55, kMaxLineLength, kMaxLineLength + 1, kMaxLineLength + 45}) {
    std::string cp437 = "PRecs__1 " + std::string(18, '\x82') + " " + std::string(60, 'b') +
                        " c True True True True True X " + std::string(30, '\x82') + " e True ";
    while (cp437.size() < length) cp437 += "\x82" "1";
    cp437.resize(length);
    std::string utf8;
    AppendInCharset(utf8, cp437, TextCharset::Utf8);
    ASSERT_GT(utf8.size(), kMaxLineLength);
    ConfigRecord from_cp437 = PatternRecord();
    ConfigRecord from_utf8 = PatternRecord();
    ApplyImportLine(LineAsRead(cp437, TextCharset::Cp437), from_cp437);
    ASSERT_EQ(ApplyImportLine(LineAsRead(utf8, TextCharset::Utf8), from_utf8, TextCharset::Utf8).outcome,
              LineOutcome::Applied);
    EXPECT_TRUE(ChangedBytes(from_utf8, from_cp437).empty()) << length;
    EXPECT_EQ(from_utf8.At(4894), 18) << length;
  }
}

TEST(ImportLine, AnAddressWithoutZoneAndNetTakesThoseOfUser1AsTheyStand) {
  ConfigRecord record = PatternRecord();
  const std::string user = "User__1 a b c d False False False False False False False False False False e ";
  ApplyImportLine(user + "2:280/1 False 0 0 f", record);
  ApplyImportLine("User__2 a b c d False False False False False False False False False False e 1.7", record);
  const std::size_t user2_address = 12103 + 190 + 153;
  const std::vector<std::uint8_t> got(record.bytes.begin() + user2_address, record.bytes.begin() + user2_address + 8);
  EXPECT_EQ(got, (std::vector<std::uint8_t>{2, 0, 24, 1, 1, 0, 7, 0}));  // 2:280/1.7

  ApplyImportLine("Sound True", record);
  ApplyImportLine("Sound False", record);
  EXPECT_EQ(record.At(1804), 0);  // the last line of a keyword wins
}

}  // namespace
}  // namespace cfgtool

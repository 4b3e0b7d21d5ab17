// The layout tables, walked as a whole: every byte of the record placed
// exactly once, every keyword's values numbered without gaps, and the export
// order naming each exchanged keyword once.

#include "cfgtool/record_layout.h"

#include <gtest/gtest.h>

#include <array>
#include <set>

#include "cfgtool/export_sections.h"
#include "cfgtool/keyword_table.h"

namespace cfgtool {
namespace {

// Walks the sections in order and carries the expected next offset along, so a gap or overlap is
// reported where it begins. The owner counts are a second, independent check of the same tiling.
TEST(RecordLayout, EveryByteIsPlacedExactlyOnce) {
  std::array<int, kConfigRecordSize> owners{};
  std::uint16_t expected_section_start = 0;
  for (const LayoutSection& section : LayoutSections()) {
    EXPECT_EQ(section.first_offset, expected_section_start) << section.name;
    std::size_t next = section.first_offset;
    for (const LayoutRow& row : section.rows) {
      // Rows are in offset order and leave no gap inside their section.
      EXPECT_EQ(row.offset, next) << section.name << ": a gap or overlap before offset " << row.offset;
      next = row.offset + row.Width();
      // The bound on the record size keeps a wrong row from writing outside the array; the
      // expectations around it still report that row.
      for (std::size_t b = row.offset; b < row.offset + row.Width() && b < kConfigRecordSize; ++b) ++owners[b];
    }
    EXPECT_EQ(next, section.last_offset + 1u) << section.name;
    // last_offset is inclusive, so the next section must start one byte behind it. After the final
    // section this value has to equal the record size.
    expected_section_start = static_cast<std::uint16_t>(section.last_offset + 1);
  }
  EXPECT_EQ(expected_section_start, kConfigRecordSize);
  // Asserting stops at the first wrong byte, as one misplaced row could otherwise produce
  // thousands of messages.
  for (std::size_t b = 0; b < kConfigRecordSize; ++b) ASSERT_EQ(owners[b], 1) << "byte " << b;
}

TEST(RecordLayout, ElementTablesTileTheirElements) {
  for (const LayoutSection& section : LayoutSections()) {
    for (const LayoutRow& row : section.rows) {
      // Field offsets count from the start of one element, not of the record, so each row begins
      // again at 0 and must end exactly at its stride.
      std::size_t next = 0;
      for (const Field& field : row.Fields()) {
        EXPECT_EQ(field.offset, next) << "row at " << row.offset;
        next = field.offset + field.width;
        // A row is exchanged as a whole or not at all: one field marked NotExchanged inside an
        // exchanged row fails here, and so does the reverse.
        EXPECT_EQ(field.encoding == Encoding::NotExchanged, !row.Exchanged()) << "row at " << row.offset;
      }
      EXPECT_EQ(next, row.stride) << "row at " << row.offset;
    }
  }
}

// Each encoding has the widths its field type allows.
TEST(RecordLayout, EncodingsFitTheirWidths) {
  for (int n = 1; n <= kKeywordCount; ++n) {
    for (const ValueSlot& slot : LayoutOfKeyword(n).values) {
      const auto w = slot.field.width;
      const auto context = ::testing::Message() << kKeywordNames[n] << " value " << slot.value;
      switch (slot.field.encoding) {
        case Encoding::Number: EXPECT_TRUE(w == 1 || w == 2 || w == 4) << context; break;
        case Encoding::HexNumber: EXPECT_TRUE(w == 1 || w == 2 || w == 4) << context; break;
        case Encoding::SignedNumber: EXPECT_EQ(w, 2) << context; break;
        case Encoding::Flag:
        case Encoding::Character: EXPECT_EQ(w, 1) << context; break;
        case Encoding::OneCharText: EXPECT_EQ(w, 2) << context; break;
        case Encoding::NodeAddress: EXPECT_EQ(w, 8) << context; break;
        // Fields that are not exchanged belong to no keyword, so reaching one through a keyword's
        // layout is an error in itself.
        case Encoding::NotExchanged: ADD_FAILURE() << context; break;
        // The remaining encodings are counted strings. A length byte and at least one character
        // make 2 bytes, and a length byte can count no more than 255 characters, which makes 256.
        default: EXPECT_GE(w, 2) << context; EXPECT_LE(w, 256) << context; break;
      }
    }
  }
}

TEST(RecordLayout, KeywordValuesAreNumberedFromOneWithoutGaps) {
  // Entry 0 is a placeholder that keeps keyword numbers usable as indexes, so 487 keywords need
  // 488 entries.
  EXPECT_EQ(kKeywordNames.size(), 488u);
  int exchanged = 0;
  for (int n = 1; n <= kKeywordCount; ++n) {
    const auto& values = LayoutOfKeyword(n).values;
    // Three keywords have no field: UseComposer, the reserved entry and the ruler. They must have
    // no values, and they account for the difference between 487 and the 484 counted below.
    if (KeywordHasNoField(n)) {
      EXPECT_TRUE(values.empty()) << kKeywordNames[n];
      continue;
    }
    ASSERT_FALSE(values.empty()) << kKeywordNames[n] << " names no field";
    ++exchanged;
    // The vector index is always one less than the value number; FieldsLandAtTheirOffsets relies
    // on this when it looks up a value.
    for (std::size_t i = 0; i < values.size(); ++i) EXPECT_EQ(values[i].value, i + 1) << kKeywordNames[n];
  }
  EXPECT_EQ(exchanged, 484);
}

TEST(RecordLayout, ValueCountsOfMultiValueLines) {
  struct Case {
    std::string_view keyword;
    std::size_t values;
    LineEnd line_end;
  };
  // TrailingBlank means that a blank also follows the last value; Plain lines end right behind it.
  // The names must be spelled as in the table: Device_10 has one underscore, Internal__10 has two.
  const Case cases[] = {
      {"CustomRegs", 12, LineEnd::TrailingBlank},   {"CustomNote", 3, LineEnd::TrailingBlank},
      {"UArtSettings", 24, LineEnd::TrailingBlank}, {"Device__1", 23, LineEnd::Plain},
      {"Device_10", 23, LineEnd::Plain},            {"SoundOnOff", 2, LineEnd::Plain},
      {"StatusOnOffline", 4, LineEnd::Plain},       {"External_12", 2, LineEnd::Plain},
      {"Internal__9", 2, LineEnd::Plain},           {"Internal__10", 2, LineEnd::Plain},
      {"PRecs_12", 13, LineEnd::Plain},             {"Term_16", 11, LineEnd::Plain},
      {"HostExternal__3", 2, LineEnd::Plain},       {"MiniScript_16", 2, LineEnd::Plain},
      {"User_10", 20, LineEnd::TrailingBlank},      {"Boss__8", 7, LineEnd::Plain},
      {"PhoneConvert__5", 2, LineEnd::Plain},       {"ModemMatch__5", 2, LineEnd::Plain},
      {"AutoRequest_10", 3, LineEnd::Plain},        {"BBSpos", 12, LineEnd::TrailingBlank},
      {"GMT", 1, LineEnd::Plain},
  };
  for (const Case& c : cases) {
    const KeywordLayout& layout = LayoutOfKeyword(FindKeyword(c.keyword));
    EXPECT_EQ(layout.values.size(), c.values) << c.keyword;
    EXPECT_EQ(layout.line_end, c.line_end) << c.keyword;
  }
}

// Offsets that the layout singles out, each checked against the table.
TEST(RecordLayout, FieldsLandAtTheirOffsets) {
  struct Case {
    int keyword;
    int value;
    std::uint16_t offset;
    std::uint16_t width;
  };
  // The offsets show two ways of storing repeated entries. Internal keeps the values of an entry
  // together: Internal__9 ends at 4891 and Internal__10 begins at 4892. MiniScript keeps all first
  // texts before all second ones: the first text of MiniScript_16 is at 11290 and 41 bytes wide,
  // and the second text of MiniScript__1 follows at 11331. So a keyword's values need not be
  // neighbours in the record.
  const Case cases[] = {
      {K("AutoPaletteMono"), 1, 226, 1},    {K("CustomRegs"), 12, 260, 2},
      {K("CustomNote"), 3, 304, 21},        {K("BackgroundHigh"), 1, 327, 1},
      {K("UArtSettings"), 24, 380, 1},      {K("Device__3"), 1, 493, 1},
      {K("Device__3"), 23, 548, 1},         {K("SoundOnOff"), 2, 984, 2},
      {K("External_12"), 2, 1743, 61},      {K("DialerAbort"), 1, 1856, 1},
      {K("InitString__5"), 1, 2061, 51},    {K("InitString__6"), 1, 2112, 51},
      {K("Internal__9"), 2, 4891, 1},       {K("Internal__10"), 1, 4892, 1},
      {K("Internal__10"), 2, 4893, 1},      {K("PRecs__1"), 1, 4894, 21},
      {K("PRecs_12"), 1, 7787, 21},         {K("PRecs_12"), 13, 8029, 21},
      {K("Protocol"), 1, 8050, 1},          {K("LoginTimeout"), 1, 9034, 1},
      {K("MiniScript__1"), 2, 11331, 41},   {K("MiniScript_16"), 1, 11290, 41},
      {K("User__1"), 16, 12256, 8},         {K("User_10"), 20, 13977, 26},
      {K("Boss__8"), 7, 14716, 1},          {K("BBSpos"), 12, 15923, 1},
      {K("FaxNum"), 1, 16600, 25},          {K("GMT"), 1, 16625, 2},
  };
  for (const Case& c : cases) {
    const auto& values = LayoutOfKeyword(c.keyword).values;
    // Guards the index below: a missing value must fail the test here instead of reading past the
    // vector.
    ASSERT_GE(values.size(), static_cast<std::size_t>(c.value)) << kKeywordNames[c.keyword];
    const ValueSlot& slot = values[static_cast<std::size_t>(c.value - 1)];
    EXPECT_EQ(slot.offset, c.offset) << kKeywordNames[c.keyword] << " value " << c.value;
    EXPECT_EQ(slot.field.width, c.width) << kKeywordNames[c.keyword] << " value " << c.value;
  }
  // This must be the same field as value 16 of User__1, because the import takes zone and net from
  // it when an address names neither: after 2:280/1, an address of 1.7 is stored as 2:280/1.7.
  EXPECT_EQ(User1NodeAddress().offset, 12256);
}

TEST(ExportSections, TwentyFiveSectionsName484KeywordsOnce) {
  EXPECT_EQ(ExportSections().size(), 25u);
  // A multiset keeps duplicates. With a plain set, a keyword named by two sections would be
  // counted once and go unnoticed.
  std::multiset<int> written;
  for (const ExportSection& section : ExportSections()) {
    for (int n : SectionKeywords(section)) written.insert(n);
  }
  EXPECT_EQ(written.size(), 484u);
  for (int n = 1; n <= kKeywordCount; ++n) {
    // The total alone could hide one keyword missing and another written twice, so each is counted
    // by itself.
    EXPECT_EQ(written.count(n), KeywordHasNoField(n) ? 0u : 1u) << kKeywordNames[n];
  }
}

}  // namespace
}  // namespace cfgtool

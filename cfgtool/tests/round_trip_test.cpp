// Export then import, over many generated records: the text puts every
// value back into its own field, and the bytes no keyword names (and the
// characters beyond each counted string's length) stay those of the record
// that the import changes.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

#include "cfgtool/config_container.h"
#include "cfgtool/export_text.h"
#include "cfgtool/import_text.h"
#include "cfgtool/keyword_table.h"
#include "cfgtool/record_layout.h"
#include "tools/sample_config/sample_record.h"

namespace cfgtool {
namespace {

constexpr platform::LocalDateTime kDate{1995, 1, 1, 0, 0, 0, 0, 0};

std::string Export(const ConfigRecord& record, TextCharset charset = TextCharset::Cp437) {
  return ExportText(record, "VANTOREL.CFG", "CONFIG.TXT", kDate, charset);
}

// The first line where two texts differ, for a readable failure.
std::string FirstDifference(std::string_view a, std::string_view b) {
  std::size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  if (at == a.size() && at == b.size()) return {};
  const std::size_t line_start = a.rfind('\n', at) == std::string_view::npos ? 0 : a.rfind('\n', at) + 1;
  return std::string(a.substr(line_start, a.find('\r', at) - line_start)) + " | " +
         std::string(b.substr(line_start, b.find('\r', at) - line_start));
}

TextCharset CharsetOf(std::string_view text) {
  TextCharsetDetector detector;
  detector.Feed(text);
  return detector.Charset();
}

// Applies every CR LF line of `text` in the character set of the whole
// text, as the reader does; returns false if a line was refused.
bool Import(std::string_view text, ConfigRecord& record) {
  const TextCharset charset = CharsetOf(text);
  bool all_right = true;
  while (!text.empty()) {
    const auto end = text.find("\r\n");
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 2);
    const LineResult result = ApplyImportLine(LineAsRead(line, charset), record, charset);
    const bool refused = result.outcome == LineOutcome::NotAKeyword || result.outcome == LineOutcome::NoCodePageByte;
    all_right = all_right && !refused;
  }
  return all_right;
}

// The bytes that hold a value: every byte of a number, flag, character or
// address; of a counted string its length byte and the characters within it.
std::vector<bool> ValueBytes(const ConfigRecord& record) {
  std::vector<bool> mask(kConfigRecordSize, false);
  for (int n = 1; n <= kKeywordCount; ++n) {
    for (const ValueSlot& slot : LayoutOfKeyword(n).values) {
      std::size_t used = slot.field.width;
      switch (slot.field.encoding) {
        case Encoding::OneCharText:
        case Encoding::WordText:
        case Encoding::BlankCodedText:
        case Encoding::RestOfLineText:
        case Encoding::HexBytes:
          used = 1u + record.At(slot.offset);
          break;
        default:
          break;
      }
      for (std::size_t i = 0; i < used; ++i) mask[slot.offset + i] = true;
    }
  }
  return mask;
}

TEST(RoundTrip, ExportThenImportGivesBackTheSameRecord) {
  for (std::uint64_t seed = 1; seed <= 60; ++seed) {
    const ConfigRecord original = sample_config::SampleRecord(seed);
    ConfigRecord record = original;
    ASSERT_TRUE(Import(Export(original), record)) << "seed " << seed;
    for (std::size_t b = 0; b < kConfigRecordSize; ++b) {
      ASSERT_EQ(record.At(b), original.At(b)) << "seed " << seed << ", byte " << b;
    }
  }
}

// Imported into another record, the text of record A sets every value of A
// and leaves the other record's carried bytes alone.
// The text of `source` imported into `target_before` gives a record that
// exports to the same text, with every value byte of `source` and the
// carried bytes of `target_before`.
void ExpectImportIntoAnotherRecordSetsEveryValue(const ConfigRecord& source, const ConfigRecord& target_before,
                                                 TextCharset charset) {
  ConfigRecord target = target_before;
  const std::string text = Export(source, charset);
  ASSERT_TRUE(Import(text, target));
  EXPECT_EQ(FirstDifference(Export(target, charset), text), "");

  const std::vector<bool> source_values = ValueBytes(source);
  const std::vector<bool> target_values = ValueBytes(target);
  for (std::size_t b = 0; b < kConfigRecordSize; ++b) {
    if (source_values[b]) {
      ASSERT_EQ(target.At(b), source.At(b)) << "value byte " << b;
    } else if (!target_values[b]) {
      ASSERT_EQ(target.At(b), target_before.At(b)) << "carried byte " << b;
    }
  }
}

TEST(RoundTrip, ImportIntoAnotherRecordSetsEveryValue) {
  for (std::uint64_t seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    ExpectImportIntoAnotherRecordSetsEveryValue(sample_config::SampleRecord(seed),
                                                sample_config::SampleRecord(seed + 1000), TextCharset::Cp437);
  }
}

// The texts of a record and the bytes they hold.
void MarkTextBytes(const ConfigRecord& record, std::array<bool, 256>& seen) {
  for (int n = 1; n <= kKeywordCount; ++n) {
    for (const ValueSlot& slot : LayoutOfKeyword(n).values) {
      switch (slot.field.encoding) {
        case Encoding::Character:
          seen[record.At(slot.offset)] = true;
          break;
        case Encoding::OneCharText:
        case Encoding::WordText:
        case Encoding::BlankCodedText:
        case Encoding::RestOfLineText:
          for (std::size_t i = 1; i <= record.At(slot.offset); ++i) seen[record.At(slot.offset + i)] = true;
          break;
        default:
          break;
      }
    }
  }
}

// PRecs and User lines whose texts are long run far past 255 characters;
// they import back in full.
TEST(RoundTrip, LinesLongerThan255CharactersImportInFull) {
  ConfigRecord source = sample_config::SampleRecord(7);
  const int keywords[] = {KeywordNumber("PRECS__1"), KeywordNumber("USER__1")};
  for (const int keyword : keywords) {
    for (const ValueSlot& slot : LayoutOfKeyword(keyword).values) {
      // Texts as long as a word of the import may be (80 characters).
      std::size_t count = 0;
      if (slot.field.encoding == Encoding::HexBytes) count = std::min<std::size_t>(slot.field.width - 1, 40);
      if (slot.field.encoding == Encoding::WordText || slot.field.encoding == Encoding::BlankCodedText ||
          slot.field.encoding == Encoding::RestOfLineText) {
        count = std::min<std::size_t>(slot.field.width - 1, 79);
      }
      if (count == 0) continue;
      source.bytes[slot.offset] = static_cast<std::uint8_t>(count);
      for (std::size_t i = 1; i <= count; ++i) source.bytes[slot.offset + i] = static_cast<std::uint8_t>('A' + i % 26);
    }
  }
  const std::string text = Export(source);
  for (const std::string_view keyword : {"PRecs__1 ", "User__1 "}) {
    const std::size_t start = text.find(std::string("\r\n") + std::string(keyword));
    ASSERT_NE(start, std::string::npos) << keyword;
    EXPECT_GT(text.find("\r\n", start + 2) - start - 2, 255u) << keyword;
  }
  ConfigRecord target = sample_config::SampleRecord(8);
  ASSERT_TRUE(Import(text, target));
  const std::vector<bool> values = ValueBytes(source);
  for (const int keyword : keywords) {
    for (const ValueSlot& slot : LayoutOfKeyword(keyword).values) {
      for (std::size_t b = slot.offset; b < slot.offset + slot.field.width; ++b) {
        if (values[b]) {
          ASSERT_EQ(target.At(b), source.At(b)) << kKeywordNames[keyword] << ", byte " << b;
        }
      }
    }
  }
}

// A UTF-8 text carries every byte value of a text, the line ends and 1Ah
// that break a code page 437 text included: the record comes back whole,
// and imported into another record the text sets every value.
TEST(RoundTrip, Utf8TextGivesBackTextsHoldingEveryByteValue) {
  std::array<bool, 256> seen{};
  for (std::uint64_t seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const ConfigRecord original = sample_config::SampleRecord(seed, sample_config::TextBytes::AnyByte);
    MarkTextBytes(original, seen);
    const std::string text = Export(original, TextCharset::Utf8);
    ASSERT_EQ(CharsetOf(text), TextCharset::Utf8);
    ConfigRecord record = original;
    ASSERT_TRUE(Import(text, record));
    ASSERT_TRUE(std::equal(record.bytes.begin(), record.bytes.end(), original.bytes.begin()));

    ExpectImportIntoAnotherRecordSetsEveryValue(
        original, sample_config::SampleRecord(seed + 1000, sample_config::TextBytes::AnyByte), TextCharset::Utf8);
  }
  for (std::size_t b = 0; b < seen.size(); ++b) EXPECT_TRUE(seen[b]) << "no text holds byte " << b;
}

// Both ends of every number field's range come back through its line:
// the smallest 32-bit value (-2147483648) included, which the export writes
// with its sign.
TEST(RoundTrip, EveryNumberFieldKeepsBothEndsOfItsRange) {
  struct Range {
    Encoding encoding;
    std::size_t width;
    std::int64_t lowest, highest;
  };
  constexpr Range kRanges[] = {
      // encoding              width  lowest       highest
      {Encoding::Number,       1,     0,           255},
      {Encoding::Number,       2,     0,           65535},
      {Encoding::SignedNumber, 2,     -32768,      32767},
      {Encoding::Number,       4,     INT32_MIN,   INT32_MAX},
  };
  const auto store = [](ConfigRecord& record, const ValueSlot& slot, std::int64_t value) {
    for (std::size_t i = 0; i < slot.field.width; ++i) {
      record.bytes[slot.offset + i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(value) >> (8 * i));
    }
  };
  std::size_t fields_seen = 0;
  for (int keyword = 1; keyword <= kKeywordCount; ++keyword) {
    for (const ValueSlot& slot : LayoutOfKeyword(keyword).values) {
      for (const Range& range : kRanges) {
        if (slot.field.encoding != range.encoding || slot.field.width != range.width) continue;
        ++fields_seen;
        for (const auto& [value, other] : {std::pair{range.lowest, range.highest}, {range.highest, range.lowest}}) {
          ConfigRecord source = sample_config::SampleRecord(3);
          store(source, slot, value);
          ConfigRecord target = source;
          store(target, slot, other);
          const std::string line = KeywordLine(source, keyword);
          ApplyImportLine(line, target);
          ASSERT_TRUE(std::equal(target.bytes.begin(), target.bytes.end(), source.bytes.begin()))
              << line << " (value " << slot.value << " = " << value << ")";
        }
      }
    }
  }
  EXPECT_GT(fields_seen, 0u);
}

// The bundled sample is the generator's record for seed 1 and passes every
// check of the container.
TEST(RoundTrip, BundledSampleIsTheGeneratedRecord) {
  std::ifstream in(std::string(VANTOREL_SOURCE_DIR) + "/data/VANTOREL.CFG", std::ios::binary);
  const std::string bytes(std::istreambuf_iterator<char>(in), {});
  const ConfigRecord sample = sample_config::SampleRecord(1);
  ASSERT_EQ(bytes.size(), kConfigRecordSize);
  EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), sample.bytes.begin(),
                         [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; }));
  const Verification verification = VerifyConfig(sample);
  EXPECT_FALSE(verification.fingerprint_mismatch);
  EXPECT_FALSE(verification.fatal.has_value());
}

}  // namespace
}  // namespace cfgtool

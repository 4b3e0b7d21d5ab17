// The export and the import run by the real v-cfg: whole files written and
// read, text edited on Linux, very long texts, and the file left alone
// whenever a line is wrong.

#include <sys/stat.h>

#include <algorithm>
#include <string>

#include "cfgtool/export_text.h"
#include "cfgtool/import_text.h"
#include "cfgtool/tests/vcfg_fixture.h"
#include "cfgtool/text_charset.h"
#include "tools/sample_config/sample_record.h"

namespace cfgtool::testing {
namespace {

using VcfgExchange = VcfgRun;

// The text without its date line (the fifth), which depends on the day.
std::string WithoutDateLine(const std::string& text) {
  std::size_t start = 0;
  for (int line = 0; line < 4; ++line) start = text.find("\r\n", start) + 2;
  return text.substr(0, start) + text.substr(text.find("\r\n", start) + 2);
}

TEST_F(VcfgExchange, ExportWritesTheWholeTextOfTheRecord) {
  const ConfigRecord record = sample_config::SampleRecord(5);
  PutRecord("VANTOREL.CFG", record);
  const RunResult r = Run({"e", "vantorel.cfg", "out.txt"});
  ASSERT_EQ(r.exit_code, 0) << r.out;
  const std::string expected = ExportText(record, "VANTOREL.CFG", "OUT.TXT", platform::ReadLocalDateTime());
  EXPECT_EQ(WithoutDateLine(Slurp(Path("out.txt"))), WithoutDateLine(expected));
  EXPECT_EQ(Slurp(Path("VANTOREL.CFG")), Bytes(record));  // the export never writes the configuration
}

TEST_F(VcfgExchange, ExportThenImportRewritesTheSameBytes) {
  const ConfigRecord record = sample_config::SampleRecord(9);
  PutRecord("VANTOREL.CFG", record);
  ASSERT_EQ(Run({"E"}).exit_code, 0);
  const RunResult r = Run({"I"});
  ASSERT_EQ(r.exit_code, 0) << r.out;
  EXPECT_EQ(Slurp(Path("VANTOREL.CFG")), Bytes(record));
}

// LF line ends, tabs between keyword and values, no last line end.
TEST_F(VcfgExchange, TextEditedOnLinuxImports) {
  const ConfigRecord record = sample_config::SampleRecord(3);
  PutRecord("VANTOREL.CFG", record);
  const std::string text = "% edited\nSound\tTrue\n\nSoundOnOff\t440\t\t880\nGMT -60";
  Put(Path("CONFIG.TXT"), text);
  const RunResult r = Run({"I"});
  ASSERT_EQ(r.exit_code, 0) << r.out;

  ConfigRecord expected = record;
  for (std::string_view line : {"Sound True", "SoundOnOff 440 880", "GMT -60"}) ApplyImportLine(line, expected);
  SealConfig(expected);
  EXPECT_EQ(Slurp(Path("VANTOREL.CFG")), Bytes(expected));
  EXPECT_EQ(expected.At(1804), 1);
  EXPECT_EQ(expected.At(982) | expected.At(983) << 8, 440);
  EXPECT_EQ(expected.At(984) | expected.At(985) << 8, 880);
}

// The line counter counts past 65535; the error names the true line.
TEST_F(VcfgExchange, ErrorsInVeryLongTextsNameTheirLine) {
  const ConfigRecord record = sample_config::SampleRecord(4);
  PutRecord("VANTOREL.CFG", record);
  std::string text;
  for (int i = 1; i < 70000; ++i) text += "% line\r\n";
  text += "Foo 1\r\nSound True\r\n";
  Put(Path("CONFIG.TXT"), text);
  const RunResult r = Run({"I"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.out.find("\nError in Line 70000:\nFoo 1\n"), std::string::npos);
  EXPECT_NE(r.out.find("\nCorrect error(s) and run VCFG again\n\n"), std::string::npos);
  EXPECT_EQ(Slurp(Path("VANTOREL.CFG")), Bytes(record));
}

TEST_F(VcfgExchange, KeywordsWithoutFieldAreReportedAndTheImportGoesOn) {
  const ConfigRecord record = sample_config::SampleRecord(6);
  PutRecord("VANTOREL.CFG", record);
  // A byte 26 ends the text: the line behind it is never read.
  Put(Path("CONFIG.TXT"), "UseComposer True\r\nSound True\r\n\x1A" "Foo 1\r\n");
  const RunResult r = Run({"I"});
  ASSERT_EQ(r.exit_code, 0) << r.out;
  EXPECT_NE(r.out.find("Importing : CONFIG.TXT     1Keyword error 476\n    \n"
                       "Writing   : VANTOREL.CFG\n"),
            std::string::npos)
      << r.out;
  ConfigRecord expected = record;
  ApplyImportLine("Sound True", expected);
  SealConfig(expected);
  EXPECT_EQ(Slurp(Path("VANTOREL.CFG")), Bytes(expected));
}

// --- the text in the locale's character set -------------------------------

constexpr const char* kUtf8Locale = "C.UTF-8";
constexpr std::size_t kConnectString = 2368;

std::string ConnectStringBytes(const std::string& config) { return config.substr(kConnectString, 5); }

TEST_F(VcfgExchange, ExportInAUtf8LocaleIsUtf8WithCrLfLineEnds) {
  const ConfigRecord record = sample_config::SampleRecord(5, sample_config::TextBytes::AnyByte);
  PutRecord("VANTOREL.CFG", record);
  const RunResult r = Run({"e", "vantorel.cfg", "out.txt"}, kUtf8Locale);
  ASSERT_EQ(r.exit_code, 0) << r.out;
  const std::string text = Slurp(Path("out.txt"));
  TextCharsetDetector detector;
  detector.Feed(text);
  EXPECT_EQ(detector.Charset(), TextCharset::Utf8);
  EXPECT_TRUE(
      text.starts_with("%\r\n% --- VCFG \u25A0 Vantorel easy configuration \u25A0 Another Vantorel utility ---\r\n"));
  const long lines = 20 + 25 * 3 + 484;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), lines);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), lines);
  EXPECT_TRUE(text.ends_with("\r\n"));
  const std::string expected =
      ExportText(record, "VANTOREL.CFG", "OUT.TXT", platform::ReadLocalDateTime(), TextCharset::Utf8);
  EXPECT_EQ(WithoutDateLine(text), WithoutDateLine(expected));
}

// Texts holding 0Ah, 0Dh, 1Ah, 09h, 00h and bytes above 7Fh come back byte
// for byte, and into another record they bring every value (its export is
// the same text); the import takes the text's character set, whatever the
// locale.
TEST_F(VcfgExchange, Utf8ExportThenImportRewritesTheSameBytes) {
  for (std::uint64_t seed : {11u, 12u, 13u, 14u}) {
    const ConfigRecord record = sample_config::SampleRecord(seed, sample_config::TextBytes::AnyByte);
    const char* import_locale = seed % 2 ? kUtf8Locale : "C";
    PutRecord("VANTOREL.CFG", record);
    ASSERT_EQ(Run({"E"}, kUtf8Locale).exit_code, 0) << seed;
    const std::string text = Slurp(Path("CONFIG.TXT"));
    RunResult r = Run({"I"}, import_locale);
    ASSERT_EQ(r.exit_code, 0) << seed << r.out;
    EXPECT_EQ(Slurp(Path("VANTOREL.CFG")), Bytes(record)) << seed;

    PutRecord("VANTOREL.CFG", sample_config::SampleRecord(seed + 100, sample_config::TextBytes::AnyByte));
    r = Run({"I"}, import_locale);
    ASSERT_EQ(r.exit_code, 0) << seed << r.out;
    ASSERT_EQ(Run({"E"}, kUtf8Locale).exit_code, 0) << seed;
    EXPECT_EQ(WithoutDateLine(Slurp(Path("CONFIG.TXT"))), WithoutDateLine(text)) << seed;
  }
}

TEST_F(VcfgExchange, AValueTypedInUtf8IsStoredInCodePage437) {
  const ConfigRecord record = sample_config::SampleRecord(8);
  for (const char* locale : {kUtf8Locale, "C"}) {
    PutRecord("VANTOREL.CFG", record);
    Put(Path("CONFIG.TXT"), "% typed in a UTF-8 editor\nConnectString Caf\u00E9\n");
    const RunResult r = Run({"I"}, locale);
    ASSERT_EQ(r.exit_code, 0) << locale << r.out;
    EXPECT_EQ(ConnectStringBytes(Slurp(Path("VANTOREL.CFG"))), "\x04" "Caf\x82") << locale;
  }
}

// A byte order mark in front of a UTF-8 text is not part of its first line.
TEST_F(VcfgExchange, AUtf8TextMayBeginWithAByteOrderMark) {
  const ConfigRecord record = sample_config::SampleRecord(8);
  PutRecord("VANTOREL.CFG", record);
  Put(Path("CONFIG.TXT"), "\xEF\xBB\xBF" "ConnectString Caf\u00E9\r\n\xEF\xBB\xBF" "Sound True\r\n");
  const RunResult r = Run({"I"}, kUtf8Locale);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(ConnectStringBytes(Slurp(Path("VANTOREL.CFG"))), ConnectStringBytes(Bytes(record)));
  EXPECT_EQ(r.out.find("Error in Line 1:"), std::string::npos) << r.out;
  // Only in front; elsewhere it is shown as its bytes' glyphs, so that the
  // line does not look right.
  EXPECT_NE(r.out.find("\nError in Line 2:\n\u2229\u2557\u2510Sound True\n"), std::string::npos) << r.out;

  Put(Path("CONFIG.TXT"), "\xEF\xBB\xBF" "ConnectString Caf\u00E9\r\n");
  ASSERT_EQ(Run({"I"}, kUtf8Locale).exit_code, 0);
  EXPECT_EQ(ConnectStringBytes(Slurp(Path("VANTOREL.CFG"))), "\x04" "Caf\x82");
}

TEST_F(VcfgExchange, AUtf8CharacterWithoutACodePage437ByteIsAnErrorLine) {
  const ConfigRecord record = sample_config::SampleRecord(10);
  PutRecord("VANTOREL.CFG", record);
  Put(Path("CONFIG.TXT"), "Sound True\r\nConnectString 5\u20AC\r\nCaf\u00E9 1\r\n");
  const RunResult r = Run({"I"}, kUtf8Locale);
  EXPECT_EQ(r.exit_code, 1);
  // The line in error is shown as written.
  EXPECT_NE(r.out.find("\nError in Line 2:\nConnectString 5\u20AC\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\nError in Line 3:\nCaf\u00E9 1\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\nCorrect error(s) and run VCFG again\n\n"), std::string::npos);
  EXPECT_EQ(Slurp(Path("VANTOREL.CFG")), Bytes(record));
}

// A code page 437 text (from DOS, or exported in another locale) is read as
// its bytes in a UTF-8 locale too.
TEST_F(VcfgExchange, ACodePage437TextImportsInAUtf8Locale) {
  const ConfigRecord record = sample_config::SampleRecord(7);
  PutRecord("VANTOREL.CFG", record);
  ASSERT_EQ(Run({"E"}, "C").exit_code, 0);
  const std::string text = Slurp(Path("CONFIG.TXT"));
  EXPECT_NE(text.find(" \xFE Vantorel easy configuration \xFE "), std::string::npos);
  PutRecord("VANTOREL.CFG", sample_config::SampleRecord(17));
  RunResult r = Run({"I"}, kUtf8Locale);
  ASSERT_EQ(r.exit_code, 0) << r.out;
  EXPECT_EQ(WithoutDateLine(Slurp(Path("CONFIG.TXT"))), WithoutDateLine(text));
  ASSERT_EQ(Run({"E"}, "C").exit_code, 0);
  EXPECT_EQ(WithoutDateLine(Slurp(Path("CONFIG.TXT"))), WithoutDateLine(text));  // every value came across

  Put(Path("CONFIG.TXT"), "ConnectString Caf\x82\r\n");
  r = Run({"I"}, kUtf8Locale);
  ASSERT_EQ(r.exit_code, 0) << r.out;
  EXPECT_EQ(ConnectStringBytes(Slurp(Path("VANTOREL.CFG"))), "\x04" "Caf\x82");
}

// A text that cannot be read twice (a pipe) is kept from its first reading.
}  // namespace
}  // namespace cfgtool::testing

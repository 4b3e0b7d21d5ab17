// The export and the import run by the real v-cfg: whole files written and
// read, text edited on Linux, very long texts, and the file left alone
// whenever a line is wrong.

#include <string>

#include "cfgtool/export_text.h"
#include "cfgtool/import_text.h"
#include "cfgtool/tests/vcfg_fixture.h"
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
  const std::string expected = ExportText(record, "VANTOREL.CFG", "OUT.TXT", platform::CurrentDateTime());
  EXPECT_EQ(WithoutDateLine(Slurp(Path("OUT.TXT"))), WithoutDateLine(expected));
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

}  // namespace
}  // namespace cfgtool::testing

// V-CFG on the command line: banner, usage, the steps of both commands,
// every container message and exit code, files left behind.

#include <algorithm>
#include <string>
#include <vector>

#include "cfgtool/tests/vcfg_fixture.h"

namespace cfgtool::testing {
namespace {

// Off a terminal: plain lines ending in LF; under LC_ALL=C the box drawing
// and the small square get their ASCII stand-ins.
const std::string kRule(79, '-');
// Built from kRule, so it must stay below it: constants of one file are set in the order they
// stand. Tests that compare the whole output start with this banner, so one extra or lost line
// fails them.
const std::string kBanner = kRule + "\n" +
                            " V-CFG o Vantorel import/export configuration from/to textfile o Version 1.5 \n" +
                            "            Linux edition of the Vantorel utilities\n" + kRule + "\n\n";
const std::string kUsage =
    "\n"
    "Syntax:   V-CFG command [.cfg [.txt]]\n"
    "\n"
    "          V-CFG E [cfg [txt]] - Export config to textfile\n"
    "          V-CFG I [cfg [txt]] - Import text to configfile\n"
    "\n"
    "Default   cfg-file: VANTOREL.CFG\n"
    "          txt-file: CONFIG.TXT\n"
    "\n"
    "Examples: V-CFG E VANTOREL.CFG EXPORT.TXT\n"
    "          V-CFG I VANTOREL.CFG IMPORT.TXT\n"
    "\n";

// A stop after the command line was understood: the message stands between blank lines and, unlike
// ErrorOpening, brings no usage.
std::string Fatal(const std::string& message) { return "\n" + message + "\n\n"; }
std::string Reading(const std::string& name) { return "Reading   : " + name + "\n"; }
std::string ErrorOpening(const std::string& name) { return "\nError opening: " + name + "\n" + kUsage; }

// "7-Mar-1994": the day without padding, the month's abbreviation, the year.
bool IsExportDate(const std::string& date) {
  static const std::string kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const size_t dash = date.find('-');
  if (dash == std::string::npos || dash == 0 || dash > 2 || date[0] == '0') return false;
  // Three letters, a dash and four digits follow the first dash, so the length is its position
  // plus 9: 10 for "7-Mar-1994", 11 for "17-Mar-1994". This comes before the cuts below, which
  // rely on it.
  if (date.size() != dash + 9 || date[dash + 4] != '-') return false;
  if (std::find(std::begin(kMonths), std::end(kMonths), date.substr(dash + 1, 3)) == std::end(kMonths)) return false;
  // Day and year are joined, "7" and "1994" giving "71994", so one search covers both. Only the
  // form is tested: a day of 99 would pass.
  const std::string digits = date.substr(0, dash) + date.substr(dash + 5);
  return digits.find_first_not_of("0123456789") == std::string::npos;
}

using Vcfg = VcfgRun;

TEST_F(Vcfg, WrongCommandLinesShowTheUsageAndTouchNothing) {
  PutRecord("VANTOREL.CFG", MakeRecord());
  // No command, one argument too many, unknown letters and an empty command all end alike; the
  // empty one has no first letter to look at.
  const std::vector<std::vector<std::string>> cases = {
      {}, {"e", "a", "b", "c"}, {"x"}, {""}, {"Q", "VANTOREL.CFG"},
  };
  for (const auto& args : cases) {
    RunResult r = Run(args);
    EXPECT_EQ(r.exit_code, 1) << args.size();
    EXPECT_EQ(r.out, kBanner + kUsage) << args.size();
  }
  EXPECT_EQ(Slurp(Path("VANTOREL.CFG")), Bytes(MakeRecord()));
  EXPECT_FALSE(fs::exists(Path("CONFIG.TXT")));
}

TEST_F(Vcfg, ExportAcceptsAnyWordStartingWithE) {
  PutRecord("VANTOREL.CFG", MakeRecord());
  for (const char* command : {"e", "Export", "EXP"}) {
    // Takes away the previous round's text, so that the check below proves this run wrote one.
    fs::remove(Path("CONFIG.TXT"));
    RunResult r = Run({command});
    EXPECT_EQ(r.exit_code, 0) << command;
    EXPECT_EQ(r.out, kBanner + Reading("VANTOREL.CFG") + "Exporting : CONFIG.TXT\n\n") << command;
    EXPECT_TRUE(fs::exists(Path("CONFIG.TXT"))) << command;
  }
}

TEST_F(Vcfg, NamesAreUpperCasedOnScreenAndUsedAsWritten) {
  PutRecord("MY.CFG", MakeRecord("1.50"));
  RunResult r = Run({"e", "my.cfg", "out.txt"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, kBanner + Reading("MY.CFG") + "Exporting : OUT.TXT\n\n");
  EXPECT_EQ(Listing(), (std::vector<std::string>{"MY.CFG", "out.txt"}));  // a new file gets the name as written
  const std::string text = Slurp(Path("out.txt"));
  EXPECT_NE(text.find("% Configuration Exported from MY.CFG Version 1.50\r\n"), std::string::npos);
  EXPECT_NE(text.find("% To Import from this file: V-CFG15 I MY.CFG OUT.TXT\r\n"), std::string::npos);

  // A national letter: the UTF-8 name on disk, code page 437 upper case on
  // screen ("?" where the locale's set has no such letter).
  PutRecord("\xC3\xA4rger.cfg", MakeRecord());
  r = Run({"e", "\xC3\xA4rger.cfg"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, kBanner + Reading("?RGER.CFG") + "Exporting : CONFIG.TXT\n\n");
  // Under UTF-8 the same name shows its capital, ä turning into Ä, where the C locale above could
  // only show "?".
  r = Run({"e", "\xC3\xA4rger.cfg"}, "C.UTF-8");
  EXPECT_NE(r.out.find("Reading   : \xC3\x84RGER.CFG\n"), std::string::npos) << r.out;
}

TEST_F(Vcfg, LongNamesAreNotCut) {
  // With "/vantorel.cfg" the name is 103 characters long. The output is not compared, just the
  // exit code and the place where the text appears.
  const std::string dir_name(90, 'd');
  fs::create_directory(Path(dir_name));
  PutRecord(dir_name + "/vantorel.cfg", MakeRecord());
  const std::string name = dir_name + "/vantorel.cfg";
  RunResult r = Run({"e", name, dir_name + "/config.txt"});
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_TRUE(fs::exists(Path(dir_name + "/config.txt")));
}

TEST_F(Vcfg, ExportHeaderNamesFilesVersionAndDate) {
  PutRecord("VANTOREL.CFG", MakeRecord(""));
  ASSERT_EQ(Run({"e"}).exit_code, 0);
  const std::string text = Slurp(Path("CONFIG.TXT"));
  // Finds the date line and not the one above it, where "Configuration" stands between the percent
  // sign and "Exported".
  const size_t date_line = text.find("% Exported ");
  ASSERT_NE(date_line, std::string::npos);
  const size_t date_end = text.find("\r\n", date_line);
  // The 11 characters skipped are "% Exported ". The date comes from the file, is checked for its
  // form and then goes into the expected text, so the test does not depend on the day or on
  // midnight passing.
  const std::string date = text.substr(date_line + 11, date_end - date_line - 11);
  EXPECT_TRUE(IsExportDate(date)) << date;
  const std::string expected =
      "%\r\n"
      "% --- VCFG \xFE Vantorel easy configuration \xFE Another Vantorel utility ---\r\n"
      "%\r\n"
      "% Configuration Exported from VANTOREL.CFG Version \r\n"
      "% Exported " + date + "\r\n"
      "%\r\n"
      "% NO RANGECHECK ON IMPORT - PLEASE BE CAREFUL!!!\r\n"
      "%\r\n"
      "% Empty lines, and lines starting with % is comments\r\n"
      "%\r\n"
      "\r\n"
      "%\r\n"
      "% To Import from this file: V-CFG15 I VANTOREL.CFG CONFIG.TXT\r\n"
      "%\r\n"
      "% When Importing, VCFG read the config-file and substitutes with options\r\n"
      "% from this file. So you only have to set the options you wish to configure\r\n"
      "% easily. The best solution is to first Export, Then change what is needed\r\n"
      "% in this file and finally Import back to the config-file.\r\n"
      "%\r\n"
      "\r\n";
  EXPECT_EQ(text.substr(0, expected.size()), expected);
}

TEST_F(Vcfg, OlderAndUnknownSizesAreRefusedByTheirSize) {
  // Four sizes are known as older versions. 16776 and 16778 leave just 16777 between them, so one
  // byte too few or too many is refused, and so is an empty file.
  struct Case {
    size_t size;
    std::string message;
  } cases[] = {
      {14141, "This is a Vantorel configuration version 1.0 need a 1.5 "},
      {15357, "This is a Vantorel configuration version 1.1 need a 1.5 "},
      {15580, "This is a Vantorel configuration version 1.2 need a 1.5 "},
      {15702, "This is a Vantorel configuration version 1.3, 1.4, 1.41 need a 1.5 "},
      {16776, "This is not a Vantorel configuration version 1.5 "},
      {16778, "This is not a Vantorel configuration version 1.5 "},
      {0, "This is not a Vantorel configuration version 1.5 "},
  };
  Put(Path("CONFIG.TXT"), "% mine\r\n");
  for (const auto& c : cases) {
    const std::string contents(c.size, '\x5A');
    Put(Path("VANTOREL.CFG"), contents);
    for (const char* command : {"E", "I"}) {
      RunResult r = Run({command});
      EXPECT_EQ(r.exit_code, 1) << c.size << command;
      EXPECT_EQ(r.out, kBanner + Reading("VANTOREL.CFG") + Fatal(c.message)) << c.size << command;
    }
    EXPECT_EQ(Slurp(Path("VANTOREL.CFG")), contents) << c.size;
    EXPECT_EQ(Slurp(Path("CONFIG.TXT")), "% mine\r\n") << c.size;
  }
}

TEST_F(Vcfg, AMissingConfigurationFileIsAnOpeningError) {
  for (const char* command : {"E", "I"}) {
    RunResult r = Run({command});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, kBanner + Reading("VANTOREL.CFG") + ErrorOpening("VANTOREL.CFG")) << command;
  }
  EXPECT_FALSE(fs::exists(Path("CONFIG.TXT")));
}

TEST_F(Vcfg, AnUnreadableRecordIsAFatalStop) {
  // A hidden file escapes the size search (normal files only), as on DOS;
  // its record then cannot be read in full.
  Put(Path(".short.cfg"), "too short");
  // Both commands get past the size check and fail on the read, each with its own wording.
  RunResult r = Run({"e", ".short.cfg"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, kBanner + Reading(".SHORT.CFG") + Fatal("Error while reading"));
  r = Run({"i", ".short.cfg"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, kBanner + Reading(".SHORT.CFG") + Fatal("Error while reading old configuration"));
  EXPECT_EQ(Slurp(Path(".short.cfg")), "too short");
}

TEST_F(Vcfg, RecordChecksRefuseEncryptedAndDamagedRecordsAndWarnOnTheFingerprint) {
  ConfigRecord encrypted = MakeRecord();
  encrypted.bytes[kEncryptedFlagOffset] = 1;
  // Sealed again so that the checksum fits and the flag is the one reason to refuse.
  SealConfig(encrypted);
  ConfigRecord changed_after_seal = MakeRecord();
  // Changed without a new seal: a flip in the very last byte must be noticed, so the checksum has
  // to reach the record's end. Byte 5 below does the same near the start.
  changed_after_seal.bytes[kConfigRecordSize - 1] ^= 1;
  ConfigRecord flag_changed_after_seal = MakeRecord();
  flag_changed_after_seal.bytes[5] ^= 0x80;
  ConfigRecord standard_crc = MakeRecord();
  // Inverting every bit gives what CRC-32 with its usual final inversion would store. The
  // configuration's own checksum leaves that step out, so this value must be refused.
  standard_crc.SetU32(kChecksumOffset, ConfigChecksum(standard_crc) ^ 0xFFFFFFFFu);
  ConfigRecord bad_fingerprint = MakeRecord();
  bad_fingerprint.bytes[kFingerprintOffset + 3] = 'X';
  SealConfig(bad_fingerprint);
  ConfigRecord bad_fingerprint_encrypted = bad_fingerprint;
  // The value is 2 where the first record had 1: both count as encrypted.
  bad_fingerprint_encrypted.bytes[kEncryptedFlagOffset] = 2;
  SealConfig(bad_fingerprint_encrypted);

  const std::string security = Fatal("Security violation, you cannot export an encrypted configuration");
  const std::string crc = Fatal("CRC error in configuration, run VANTOREL to create new");
  const std::string warning = "Finger print mismatch, not a Vantorel configuration\n";
  // The last row expects the warning first and the refusal after it: the fingerprint check does
  // not stop the run, and the later checks still apply.
  struct Case {
    const char* what;
    ConfigRecord record;
    std::string after_reading;
  } cases[] = {
      {"encrypted", encrypted, security},
      {"last byte changed", changed_after_seal, crc},
      {"byte 5 changed", flag_changed_after_seal, crc},
      {"standard CRC-32", standard_crc, crc},
      {"fingerprint and encrypted", bad_fingerprint_encrypted, warning + security},
  };
  Put(Path("CONFIG.TXT"), "% mine\r\n");
  for (const auto& c : cases) {
    PutRecord("VANTOREL.CFG", c.record);
    for (const char* command : {"E", "I"}) {
      RunResult r = Run({command});
      EXPECT_EQ(r.exit_code, 1) << c.what << ' ' << command;
      EXPECT_EQ(r.out, kBanner + Reading("VANTOREL.CFG") + c.after_reading) << c.what << ' ' << command;
    }
    EXPECT_EQ(Slurp(Path("VANTOREL.CFG")), Bytes(c.record)) << c.what;
    EXPECT_EQ(Slurp(Path("CONFIG.TXT")), "% mine\r\n") << c.what;
  }

  // With the encryption flag clear and the checksum right, a wrong fingerprint costs just the
  // warning and the export goes on.
  PutRecord("VANTOREL.CFG", bad_fingerprint);
  RunResult r = Run({"E"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, kBanner + Reading("VANTOREL.CFG") + warning + "Exporting : CONFIG.TXT\n\n");
}

TEST_F(Vcfg, ImportOfCommentsOnlyRewritesTheSameBytes) {
  const ConfigRecord record = MakeRecord();
  PutRecord("VANTOREL.CFG", record);
  // The second text has six lines: a bare percent sign, a semicolon note, an empty line, one of
  // blanks, one with a tab and a last comment without line end. The count merely labels failures.
  struct Case {
    const char* text;
    int lines;
  } cases[] = {
      {"", 0},
      {"%\r\n; note\r\n\r\n   \r\n\t\r\n% last", 6},
  };
  for (const auto& c : cases) {
    Put(Path("CONFIG.TXT"), c.text);
    RunResult r = Run({"I"});
    EXPECT_EQ(r.exit_code, 0) << c.lines;
    // The running counter was redrawn in place: a pipe gets the line as it ended.
    EXPECT_EQ(r.out, kBanner + Reading("VANTOREL.CFG") + "Importing : CONFIG.TXT      \n" +
                         "Writing   : VANTOREL.CFG\n\n")
        << c.lines;
    EXPECT_EQ(Slurp(Path("VANTOREL.CFG")), Bytes(record)) << c.lines;
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2) << "temporary file left";
}

TEST_F(Vcfg, ImportWithAWrongLineLeavesTheConfigurationUntouched) {
  const ConfigRecord record = MakeRecord();
  PutRecord("VANTOREL.CFG", record);
  Put(Path("IN.TXT"), "% fine\r\nFoo 1\r\n  % not a comment\r\n");
  RunResult r = Run({"i", "vantorel.cfg", "in.txt"});
  EXPECT_EQ(r.exit_code, 1);
  // Both lines are reported, so the import reads on after an error. The counter is drawn before
  // each report and blanked at the end, and no "Writing" line follows.
  EXPECT_EQ(r.out, kBanner + Reading("VANTOREL.CFG") + "Importing : IN.TXT     2" +
                       "\nError in Line 2:\nFoo 1\n" + "   3" + "\nError in Line 3:\n  % not a comment\n" +
                       "    \n" + Fatal("Correct error(s) and run VCFG again"));
  EXPECT_EQ(Slurp(Path("VANTOREL.CFG")), Bytes(record));
}

TEST_F(Vcfg, ImportOpeningErrorsNameTheFile) {
  PutRecord("VANTOREL.CFG", MakeRecord());
  RunResult r = Run({"I", "VANTOREL.CFG", "NONE.TXT"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, kBanner + Reading("VANTOREL.CFG") + ErrorOpening("NONE.TXT"));

  // A configuration file that cannot be replaced stays as it was.
  fs::permissions(Path("VANTOREL.CFG"), fs::perms::owner_read | fs::perms::group_read);
  Put(Path("CONFIG.TXT"), "");
  r = Run({"I"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, kBanner + Reading("VANTOREL.CFG") + "Importing : CONFIG.TXT      \n" +
                       "Writing   : VANTOREL.CFG\n" + ErrorOpening("VANTOREL.CFG"));
  EXPECT_EQ(Slurp(Path("VANTOREL.CFG")), Bytes(MakeRecord()));
}

TEST_F(Vcfg, AFailedRewriteKeepsTheOldConfiguration) {
  // The new file cannot grow past 4000 bytes: the write fails midway.
  const ConfigRecord record = MakeRecord();
  PutRecord("VANTOREL.CFG", record);
  Put(Path("CONFIG.TXT"), "% nothing to change\r\n");
  // The text has just 21 bytes, so the write that hits the limit is the configuration's.
  RunResult r = Run({"I"}, "C", "", 4000);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, kBanner + Reading("VANTOREL.CFG") + "Importing : CONFIG.TXT      \n" +
                       "Writing   : VANTOREL.CFG\n" + Fatal("Error writing VANTOREL.CFG"));
  EXPECT_EQ(Slurp(Path("VANTOREL.CFG")), Bytes(record));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2) << "temporary file left";
}

TEST_F(Vcfg, ExportOpeningErrorLeavesNoTextFile) {
  PutRecord("VANTOREL.CFG", MakeRecord());
  // The directory does not exist. The name is shown with its DOS backslash, and no "Exporting"
  // line comes before the error.
  RunResult r = Run({"E", "VANTOREL.CFG", "NODIR\\OUT.TXT"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, kBanner + Reading("VANTOREL.CFG") + ErrorOpening("NODIR\\OUT.TXT"));
}

TEST_F(Vcfg, UncheckedOutputFailuresEndWithAReportAndTheErrorNumber) {
  // A full disk, as a file size limit: the earlier text stays byte for byte.
  PutRecord("VANTOREL.CFG", MakeRecord());
  const std::string edited = "% edited by hand\r\n" + std::string(3000, 'x') + "\r\n";
  Put(Path("CONFIG.TXT"), edited);
  // The export outgrows 4096 bytes, while the 3020 bytes of the earlier text must survive it. The
  // exit code is then the DOS error number itself, not the 1 of the other failures.
  RunResult r = Run({"E"}, "C", "", 4096);
  EXPECT_EQ(r.exit_code, 39);
  EXPECT_EQ(r.err, "v-cfg: CONFIG.TXT: Disk full (DOS error 39)\n");
  EXPECT_EQ(Slurp(Path("CONFIG.TXT")), edited);
  EXPECT_EQ(Listing(), (std::vector<std::string>{"CONFIG.TXT", "VANTOREL.CFG"}));

  // Every write to /dev/full fails for lack of space. With standard output lost, the report goes
  // to standard error.
  r = Run({"E"}, "C", "/dev/full");
  EXPECT_EQ(r.exit_code, 39);
  EXPECT_EQ(r.err, "v-cfg: standard output: Disk full (DOS error 39)\n");
}

TEST_F(Vcfg, ConsoleTextIsUtf8UnderAUtf8Locale) {
  RunResult r = Run({}, "C.UTF-8");
  EXPECT_EQ(r.exit_code, 1);
  // Each box drawing character takes three bytes in UTF-8, so the 79 make 237; comparing one byte
  // more takes in the line end.
  std::string rule;
  for (int i = 0; i < 79; ++i) rule += "\xE2\x94\x80";
  EXPECT_EQ(r.out.substr(0, rule.size() + 1), rule + "\n");
  EXPECT_NE(r.out.find(" V-CFG \xE2\x96\xA0 Vantorel"), std::string::npos);
}

}  // namespace
}  // namespace cfgtool::testing

namespace cfgtool::testing {
namespace {

// A shared CONFIG.TXT may hold any bytes: the "Error in Line" report shows
// the line with every control byte as its visible glyph, so that no text can
// clear the screen, set the window title or send any other terminal command.
TEST_F(VcfgRun, TheLineInErrorReachesTheConsoleAsVisibleCharacters) {
  PutRecord("VANTOREL.CFG", MakeRecord());
  // A text that is UTF-8 throughout shows its characters; any other text is
  // code page 437, each byte its glyph.
  const std::string utf8_text = "Foo \x1b[2J\x1b]0;pwned\x07 \xc2\x9b" "0m \xc5\x82\xc3\xb3" "d\xc5\xba\r\n";
  // A lone \x9b is not valid UTF-8, so the whole text is read as code page 437 and \xc5\x82 turns
  // into ┼é instead of ł.
  const std::string cp437_text = "Foo \x1b[2J\x1b]0;pwned\x07 \x9b" "31m \xc5\x82\r\n";
  struct Case {
    const std::string& text;
    const char* locale;
    const char* shown;
  } cases[] = {
      {utf8_text, "C.UTF-8", "Foo ←[2J←]0;pwned• ┬¢0m łódź"},
      {utf8_text, "C", "Foo <[2J<]0;pwned* +?0m ??d?"},
      {cp437_text, "C.UTF-8", "Foo ←[2J←]0;pwned• ¢31m ┼é"},
      {cp437_text, "C", "Foo <[2J<]0;pwned* ?31m +?"},
  };
  for (const auto& c : cases) {
    Put(Path("CONFIG.TXT"), c.text);
    const RunResult r = Run({"I"}, c.locale);
    EXPECT_EQ(r.exit_code, 1) << c.locale;
    EXPECT_NE(r.out.find(std::string("\nError in Line 1:\n") + c.shown + "\n"), std::string::npos)
        << c.locale << "\n" << r.out;
    // Taken as unsigned, since a signed char would make bytes from 0x80 up negative and fail the
    // comparison. The line feed is the one control byte allowed in the whole output.
    for (unsigned char b : r.out) {
      ASSERT_TRUE(b == '\n' || (b >= 0x20 && b != 0x7F)) << c.locale << ": control byte " << int(b);
      if (std::string_view(c.locale) == "C") {
        ASSERT_LT(b, 0x80) << "an ASCII locale gets ASCII";
      }
    }
  }
}

// A name that code page 437 lacks is shown as written, not as the code page
// 437 characters of its UTF-8 bytes; upper-casing touches its ASCII letters only.
TEST_F(VcfgRun, AUtf8NameIsShownAsWritten) {
  // Code page 437 has ó but neither ł nor ź, and the name is not converted in part: d becomes D
  // while the other three letters stay as they are.
  PutRecord("\xc5\x82\xc3\xb3" "d\xc5\xba.cfg", MakeRecord());
  const RunResult r = Run({"e", "\xc5\x82\xc3\xb3" "d\xc5\xba.cfg", "\xd0\x9f.txt"}, "C.UTF-8");
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_NE(r.out.find("Reading   : łóDź.CFG\nExporting : П.TXT\n"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace cfgtool::testing

// v-cfg --check and --diff on the real executable: what they show, their
// exit codes, the folder left exactly as it was, and --diff against what
// the real import does to random records with edited texts.

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "cfgtool/config_container.h"
#include "cfgtool/export_text.h"
#include "cfgtool/keyword_table.h"
#include "cfgtool/tests/vcfg_fixture.h"
#include "tools/sample_config/sample_record.h"

namespace cfgtool::testing {
namespace {

using VcfgReview = VcfgRun;

constexpr const char* kUtf8 = "C.UTF-8";

// Every file of the scratch folder with its bytes: a review leaves
// the folder exactly as it found it.
std::map<std::string, std::string> Contents(const fs::path& dir) {
  std::map<std::string, std::string> contents;
  for (const auto& entry : fs::directory_iterator(dir)) contents[entry.path().filename().string()] = Slurp(entry.path());
  return contents;
}

// What the run showed after the banner (which ends with an empty line).
std::string AfterBanner(const std::string& out) {
  const size_t reading = out.find("Reading   : ");
  return reading == std::string::npos ? out : out.substr(reading);
}

TEST_F(VcfgReview, CheckShowsWhatTheExportAndTheImportWouldSayAndWritesNothing) {
  const ConfigRecord good = MakeRecord();
  ConfigRecord bad_checksum = MakeRecord();
  bad_checksum.bytes[kConfigRecordSize - 1] ^= 1;
  ConfigRecord encrypted = MakeRecord();
  encrypted.bytes[kEncryptedFlagOffset] = 1;
  SealConfig(encrypted);
  ConfigRecord bad_fingerprint = MakeRecord();
  bad_fingerprint.bytes[kFingerprintOffset + 1] = 'X';
  SealConfig(bad_fingerprint);
  PutRecord("GOOD.CFG", good);
  PutRecord("CRC.CFG", bad_checksum);
  PutRecord("SECRET.CFG", encrypted);
  PutRecord("PRINT.CFG", bad_fingerprint);
  Put(Path("SHORT.CFG"), Bytes(good).substr(0, 9000));
  Put(Path("OLD.CFG"), Bytes(good).substr(0, 15580));
  Put(Path("GOOD.TXT"), "% comment\r\nSound True\r\n\r\nUseComposer True\r\n");
  // Two refusals: a word that is no keyword, and in a UTF-8 text a
  // character that code page 437 lacks; the line is shown as it was read.
  Put(Path("BAD.TXT"), "Sound True\r\nFoo 1\r\nCurrency \xE2\x82\xAC\r\nGMT 60\r\n");

  const std::string crc = "\nCRC error in configuration, run VANTOREL to create new\n";
  struct Case {
    std::vector<std::string> args;
    std::string shown;  // from the "Reading" line on
    int exit_code;
  };
  const std::vector<Case> cases = {
      {{"--check", "good.cfg"}, "Reading   : GOOD.CFG\n\nGOOD.CFG: checksum right, version 1.5\n", 0},
      {{"--check", "good.cfg", "good.txt"},
       "Reading   : GOOD.CFG\nChecking  : GOOD.TXT\n\nGOOD.CFG: checksum right, version 1.5; GOOD.TXT: 0 lines refused\n",
       0},
      {{"--check", "good.cfg", "bad.txt"},
       "Reading   : GOOD.CFG\nChecking  : BAD.TXT\nError in Line 2:\nFoo 1\nError in Line 3:\nCurrency \u20AC\n\n"
       "GOOD.CFG: checksum right, version 1.5; BAD.TXT: 2 lines refused\n",
       1},
      {{"--check", "crc.cfg", "good.txt"},
       "Reading   : CRC.CFG\n" + crc + "Checking  : GOOD.TXT\n\nCRC.CFG: checksum wrong; GOOD.TXT: 0 lines refused\n", 1},
      {{"--check", "secret.cfg"},
       "Reading   : SECRET.CFG\n\nSecurity violation, you cannot export an encrypted configuration\n\n"
       "SECRET.CFG: encrypted\n",
       1},
      {{"--check", "print.cfg"},
       "Reading   : PRINT.CFG\nFinger print mismatch, not a Vantorel configuration\n\nPRINT.CFG: checksum right, version 1.5\n",
       0},
      {{"--check", "short.cfg"},
       "Reading   : SHORT.CFG\n\nThis is not a Vantorel configuration version 1.5 \n\nSHORT.CFG: not a configuration\n", 1},
      {{"--check", "old.cfg"},
       "Reading   : OLD.CFG\n\nThis is a Vantorel configuration version 1.2 need a 1.5 \n\nOLD.CFG: version 1.2\n", 1},
      {{"--check", "none.cfg", "none.txt"},
       "Reading   : NONE.CFG\n\nError opening: NONE.CFG\nChecking  : NONE.TXT\n\nError opening: NONE.TXT\n\n"
       "NONE.CFG: cannot be opened; NONE.TXT: cannot be opened\n",
       1},
  };
  const auto before = Contents(dir_);
  for (const Case& c : cases) {
    const RunResult r = Run(c.args, kUtf8);
    EXPECT_EQ(AfterBanner(r.out), c.shown) << c.args[1];
    EXPECT_EQ(r.exit_code, c.exit_code) << c.args[1];
  }
  EXPECT_TRUE(Contents(dir_) == before);
}

TEST_F(VcfgReview, WrongNumbersOfNamesShowTheUsage) {
  struct Case {
    std::vector<std::string> args;
    int exit_code;
  };
  const std::vector<Case> cases = {
      {{"--check"}, 1}, {{"--check", "a", "b", "c"}, 1}, {{"--diff"}, 2}, {{"--diff", "a"}, 2}, {{"--diff", "a", "b", "c"}, 2},
  };
  for (const Case& c : cases) {
    const RunResult r = Run(c.args);
    EXPECT_NE(r.out.find("\nSyntax:   V-CFG command [.cfg [.txt]]\n"), std::string::npos) << c.args.size();
    EXPECT_EQ(r.out.find("Reading"), std::string::npos) << c.args.size();
    EXPECT_EQ(r.exit_code, c.exit_code) << c.args.size();
  }
  EXPECT_TRUE(Listing().empty());
}

TEST_F(VcfgReview, DiffListsNothingAndExitsTwoWhenTheImportWouldNotRun) {
  PutRecord("GOOD.CFG", MakeRecord());
  ConfigRecord bad_checksum = MakeRecord();
  bad_checksum.bytes[300] ^= 1;
  PutRecord("CRC.CFG", bad_checksum);
  Put(Path("BAD.TXT"), "Sound True\nGMT 60\n  % not a comment\n");
  Put(Path("GOOD.TXT"), "Sound True\n");
  struct Case {
    std::vector<std::string> args;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {{"--diff", "good.cfg", "bad.txt"},
       "Reading   : GOOD.CFG\nComparing : BAD.TXT\nError in Line 3:\n  % not a comment\n\nBAD.TXT: 1 line refused\n"},
      {{"--diff", "crc.cfg", "good.txt"},
       "Reading   : CRC.CFG\n\nCRC error in configuration, run VANTOREL to create new\n\nCRC.CFG: checksum wrong\n"},
      {{"--diff", "good.cfg", "none.txt"},
       "Reading   : GOOD.CFG\nComparing : NONE.TXT\n\nError opening: NONE.TXT\n\nNONE.TXT: cannot be opened\n"},
  };
  const auto before = Contents(dir_);
  for (const Case& c : cases) {
    const RunResult r = Run(c.args);
    EXPECT_EQ(AfterBanner(r.out), c.shown) << c.args[2];
    EXPECT_EQ(r.exit_code, 2) << c.args[2];
  }
  EXPECT_TRUE(Contents(dir_) == before);
}

// --- --diff against the real import ---------------------------------------

std::vector<std::string> CrLfLines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t start = 0; start < text.size();) {
    const size_t end = text.find("\r\n", start);
    lines.push_back(text.substr(start, end - start));
    start = end == std::string::npos ? text.size() : end + 2;
  }
  return lines;
}

// An edited text for a record: keyword lines of another record's export
// (some written in lower case, some with tabs), lines of its own export
// that change nothing, comments, empty lines, and a keyword twice.
std::string EditedText(const ConfigRecord& record, const ConfigRecord& other, std::mt19937& random) {
  constexpr platform::LocalDateTime kDate{1995, 1, 1, 0, 0, 0, 0, 0};
  std::vector<std::string> own, theirs;
  for (const std::string& line : CrLfLines(ExportText(record, "A", "B", kDate, TextCharset::Utf8))) {
    if (!line.empty() && line[0] != '%') own.push_back(line);
  }
  for (const std::string& line : CrLfLines(ExportText(other, "A", "B", kDate, TextCharset::Utf8))) {
    if (!line.empty() && line[0] != '%') theirs.push_back(line);
  }
  std::string text = "% edited by hand\r\n";
  const size_t count = 1 + random() % 40;
  for (size_t i = 0; i < count; ++i) {
    std::string line = random() % 4 == 0 ? own[random() % own.size()] : theirs[random() % theirs.size()];
    switch (random() % 5) {
      case 0:
        std::transform(line.begin(), line.begin() + static_cast<long>(line.find(' ')), line.begin(),
                       [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
        break;
      case 1:
        line.replace(line.find(' '), line.find_first_not_of(' ', line.find(' ')) - line.find(' '), "\t");
        break;
      case 2:
        text += "\r\n; a remark\r\n";
        break;
      default:
        break;
    }
    text += line + "\r\n";
  }
  text += theirs[random() % theirs.size()] + "\r\n";
  return text;
}

// The text without its date line (the fifth), which depends on the day.
std::string WithoutDateLine(const std::string& text) {
  size_t start = 0;
  for (int line = 0; line < 4; ++line) start = text.find("\r\n", start) + 2;
  return text.substr(0, start) + text.substr(text.find("\r\n", start) + 2);
}

// `old_export` with each listed line's change made: the keyword's line as
// it stands before " -> " is replaced by the keyword column and what follows.
std::string ApplyListedChanges(const std::string& old_export, const std::vector<std::string>& listed) {
  std::vector<std::string> lines = CrLfLines(old_export);
  for (const std::string& change : listed) {
    const std::string column = change.substr(0, kKeywordColumn);
    const auto old_line = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
      return line.starts_with(column) && change.starts_with(line + " -> ");
    });
    EXPECT_NE(old_line, lines.end()) << "no line of the old export before: " << change;
    if (old_line == lines.end()) continue;
    const std::string new_line = column + change.substr(old_line->size() + 4);
    EXPECT_NE(new_line, *old_line) << "listed without a change: " << change;
    *old_line = new_line;
  }
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The listed lines: between the "Comparing" line and the empty line before
// the summary.
std::vector<std::string> ListedLines(const std::string& out) {
  std::vector<std::string> listed;
  size_t start = out.find('\n', out.find("Comparing : ")) + 1;
  for (size_t end; (end = out.find('\n', start)) != start; start = end + 1) listed.push_back(out.substr(start, end - start));
  return listed;
}

TEST_F(VcfgReview, DiffListsExactlyWhatTheImportChanges) {
  std::mt19937 random(29);
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const ConfigRecord record = sample_config::SampleRecord(seed);
    PutRecord("VANTOREL.CFG", record);
    // Every sixth text holds only lines of the record's own export: nothing changes.
    const ConfigRecord other = seed % 6 == 0 ? record : sample_config::SampleRecord(seed + 500);
    Put(Path("EDIT.TXT"), EditedText(record, other, random));
    ASSERT_EQ(Run({"E", "VANTOREL.CFG", "X.TXT"}, kUtf8).exit_code, 0);
    const std::string old_export = Slurp(Path("X.TXT"));

    const auto before = Contents(dir_);
    const RunResult diff = Run({"--diff", "VANTOREL.CFG", "EDIT.TXT"}, kUtf8);
    EXPECT_TRUE(Contents(dir_) == before);
    const std::vector<std::string> listed = ListedLines(diff.out);
    EXPECT_EQ(diff.exit_code, listed.empty() ? 0 : 1) << diff.out;
    EXPECT_TRUE(diff.out.ends_with("\n\nVANTOREL.CFG: " +
                                   (listed.empty() ? std::string("nothing would change\n")
                                                   : std::to_string(listed.size()) +
                                                         (listed.size() == 1 ? " setting" : " settings") + " would change\n")))
        << diff.out;

    ASSERT_EQ(Run({"I", "VANTOREL.CFG", "EDIT.TXT"}, kUtf8).exit_code, 0);
    ASSERT_EQ(Run({"E", "VANTOREL.CFG", "X.TXT"}, kUtf8).exit_code, 0);
    const std::string new_export = Slurp(Path("X.TXT"));
    EXPECT_EQ(WithoutDateLine(ApplyListedChanges(old_export, listed)), WithoutDateLine(new_export));
  }
}

}  // namespace
}  // namespace cfgtool::testing

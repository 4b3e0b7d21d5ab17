// vancostnl run as a user runs it, with the keys piped in: the screen
// transcript, the exit code and the files left in the working directory.

#include <algorithm>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "tests/support/file_protection.h"
#include "tests/support/program_run.h"
#include "tools/basis_table/basis_source.h"
#include "tools/tariff_packer/tariff_packer.h"

namespace {

namespace fs = std::filesystem;

// A missing file gives an empty string instead of an error, so checks on the cost file fail with a
// plain difference when no file was made.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces what the file held. The stream is a temporary that closes at the end of the statement,
// so the bytes are in the file before the program starts.
void WriteBytes(const fs::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string AsText(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// Reads from the source tree, not from the scratch folder.
std::string SourceFile(const std::string& relative) {
  return ReadText(fs::path(VANTOREL_SOURCE_DIR) / relative);
}

// Records for the fixtures: "0562 : ..." style sources go through the same
// builder as the shipped table.
std::string BasisTable(std::string_view source) {
  const tools::BasisSourceResult parsed = tools::ParseBasisSource(source);
  // EXPECT and not ASSERT, since a function that returns a value cannot use the fatal form. A
  // mistake in a fixture's text is reported here, before the test fails on its results.
  EXPECT_EQ(parsed.error, "");
  return AsText(tools::EncodeBasisAreas(parsed.areas));
}

struct RunResult {
  std::string screen;
  int exit_code;
  std::string errors;
};

class VanCostNL : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "vancostnl-XXXXXX").string();
    // mkdtemp puts the folder's name in place of the X's in the string itself, so the string must
    // be writable and dir_ can be set only afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  void UseShippedData() {
    fs::copy_file(fs::path(VANTOREL_SOURCE_DIR) / "data/PTTBASIS.DAT", dir_ / "PTTBASIS.DAT");
    fs::copy_file(fs::path(VANTOREL_SOURCE_DIR) / "data/BUITELND.DAT", dir_ / "BUITELND.DAT");
  }

  // Runs vancostnl in the scratch folder with `keys` as its input. A file
  // size limit makes writes beyond it fail (EFBIG), as on a full disk.
  // A run that has not ended after `timeout_ms` is killed (exit code -2).
  RunResult RunWithKeys(std::string_view keys, rlim_t file_size_limit = RLIM_INFINITY,
                        support::RunAs who = support::RunAs::Caller, int timeout_ms = 0) {
    support::RunOptions options;
    options.file_size_limit = file_size_limit;
    options.who = who;
    options.timeout_ms = timeout_ms;
    // The scratch folder is the program's working folder, so data files put there are found first
    // and the cost file ends up there.
    const support::RunResult run =
        support::RunProgram(support::Utility("vancostnl"), {}, std::string(keys), dir_.string(), options);
    // Holds the reason when the program could not be run at all. Without this check its empty
    // output would look like something the program did.
    EXPECT_EQ(run.not_run, "");
    return {run.output, run.exit_code, run.errors};
  }

  std::string CostFile() { return ReadText(dir_ / "VANCSTNL.CST"); }
  bool Exists(const char* name) { return fs::exists(dir_ / name); }
  // Takes in every entry, so leftovers under unforeseen names show up as well. The names are
  // sorted because a directory is listed in no fixed order.
  std::vector<std::string> Listing() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;
};

// The screen as a pipe gets it under LC_ALL=C: lines ending in LF, the
// bullets and the rule in their ASCII stand-ins.
const std::string kBanner =
    "\n"
    "  o VanCostNL v2.00 o Vantorel 1.xx Costfile maker voor Nederland! o\n"
    " " + std::string(69, '-') + "\n"
    "             Herschreven voor Linux door het Vantorel-project\n"
    "\n"
    "o Geef uw netnummer op AUB: ";

// Lines of the cost file, which end in CR LF.
std::string Lines(std::initializer_list<std::string_view> lines) {
  // The last line gets its CR LF too, and an empty string stands for an empty line. Blocks made
  // this way can therefore be joined without anything between them.
  std::string text;
  for (std::string_view line : lines) text.append(line).append("\r\n");
  return text;
}

std::string ScreenLines(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (std::string_view line : lines) text.append(line).append("\n");
  return text;
}

// Adds no line end, so it also serves for a line that the program continues later; ScreenLines
// adds the LF where one is due.
std::string Bulleted(std::string_view text) { return std::string("o ").append(text); }

TEST_F(VanCostNL, AmsterdamGetsTheWholeCostFile) {
  UseShippedData();
  const RunResult run = RunWithKeys("020\r");
  EXPECT_EQ(run.exit_code, 0);
  // The banner ends in the prompt without a line end, so the first "020" is the entry completing
  // that line. The whole transcript is compared, so an extra line would fail as well.
  EXPECT_EQ(run.screen, kBanner + ScreenLines({"020",
                                         Bulleted("Momentje, even de basisgebieden ophalen!"),
                                         Bulleted("Aantal Basisgebieden in Nederland : 141"),
                                         Bulleted("Uw basisgebied : 020"),
                                         Bulleted("File VANCSTNL.CST wordt aangemaakt."),
                                         Bulleted("Momentje, even de buitelandse nummers verwerken..."),
                                         Bulleted("Klaar!")}));

  const std::string rule = "%" + std::string(10, '\xC4') + "| |" + std::string(5, '\xC4') + "| |" +
                           std::string(9, '\xC4') + "| |" + std::string(4, '\xC4') + "| |" + std::string(4, '\xC4') + "|";
  const std::string header = Lines({
      "%",
      "%          -=> VANTOREL COST FILE VOOR NEDERLAND <=-",
      "%",
      "% Gemaakt door : VanCostNL v2.00",
      "%",
      "% Buitenlandse tarieven: eigen samenstelling van het Vantorel-project",
      "%",
      "% Opmerking : De buitelandse tarieven kloppen niet met de werkelijke",
      "%             tarieven, daar er afrondingen gemaakt moesten worden.",
      "%",
      "% Basisgebied : 020",
      "%",
      "%\t     Days/DT Time-period Units/  Add",
      "%   Number   MTWTFSS Start-Stop  seconds Start",
      rule,
  });
  std::string local = Lines({"", "%", "% Lokale nummers voor basisgebied 020", "%"});
  // The shipped table: 020 : 020 075 0294 0299 0297 023
  for (std::string_view prefix : {"020          ", "075          ", "0294         ", "0299         ", "0297         ", "023          "}) {
    // Each code is padded to 13 columns and gets three lines: weekdays by day, weekdays by night
    // and the weekend. The six codes of area 020 thus make 18 lines.
    local += Lines({std::string(prefix) + "xxxxx.. 08:00-18:00 150        15",
                    std::string(prefix) + "xxxxx.. 18:00-08:00 300        15",
                    std::string(prefix) + ".....xx 00:00-24:00 300        15"});
  }
  const std::string national = Lines({
      "",
      "%",
      "% Niet-lokale nummers & nummers binnen eigen netnummer",
      "%",
      "0            xxxxx.. 08:00-18:00 47         15",
      "0            xxxxx.. 18:00-08:00 94         15",
      "0            .....xx 00:00-24:00 94         15",
      "ALL          xxxxx.. 08:00-18:00 150        15",
      "ALL          xxxxx.. 18:00-08:00 300        15",
      "ALL          .....xx 00:00-24:00 300        15",
  });
  // The order is header, foreign, local, national. The program read the packed BUITELND.DAT while
  // the expected part comes from the plain text, so this also shows that the two shipped files
  // agree.
  EXPECT_EQ(CostFile(), header + SourceFile("data/buitelnd.txt") + local + national);
  EXPECT_FALSE(Exists("BUITELND.CST"));
}

TEST_F(VanCostNL, FiveDigitEntryTakesItsGroupOfTen) {
  // 05623 has no record of its own and falls back on 05620, the entry with its last digit made 0.
  // 05621 has one, which comes before the group, although the record of 05620 lists 05621 too.
  WriteBytes(dir_ / "PTTBASIS.DAT", BasisTable("020 : 020\n05620 : 05620 05621 0562\n05621 : 05621\n"));
  const struct {
    const char* keys;
    const char* basis_line;
    const char* shown;
  } cases[] = {
      {"05623\r", "% Basisgebied : 05620 - 05629", "Uw basisgebied : 05620"},
      {"05621\r", "% Basisgebied : 05621", "Uw basisgebied : 05621"},
  };
  for (const auto& c : cases) {
    // An old cost file would bring up the question whether to go on, for which these keys have no
    // answer.
    fs::remove(dir_ / "VANCSTNL.CST");
    const RunResult run = RunWithKeys(c.keys);
    EXPECT_EQ(run.exit_code, 0) << c.keys;
    EXPECT_NE(run.screen.find(Bulleted(c.shown)), std::string::npos) << c.keys;
    EXPECT_NE(CostFile().find(std::string(c.basis_line) + "\r\n"), std::string::npos) << c.keys;
  }
  // The cost file is now that of the last case, 05621, so its local code must have its own lines.
  EXPECT_NE(CostFile().find("05621        .....xx 00:00-24:00 300        15\r\n"), std::string::npos);
}

// Stopping at the input field gives exit code 1; the failures after a completed entry give 0. In
// none of these cases may a cost file appear.
TEST_F(VanCostNL, StopsAndFailuresBeforeTheCostFile) {
  const std::string two_areas = BasisTable("020 : 020\n0570 : 0570\n");
  // Sizes follow the record of 34 bytes: 4353 = 128 * 34 + 1, so 128 whole records are announced
  // and reading fails on the odd byte. 2 + 199 = 201 records are one more than the program takes;
  // their number is still announced before the error. 66666 is refused before the basis file is
  // looked at, so the line about fetching the areas is missing.
  const struct {
    const char* name;
    std::string keys;
    std::string basis_file;  // empty: no PTTBASIS.DAT
    std::string screen_after_prompt;
    int exit_code;
  } cases[] = {
      {"Esc", "\x1b", two_areas, ScreenLines({"", Bulleted("Ok. Programma gestopt.")}), 1},
      {"Esc after digits", "02\x1b", two_areas, ScreenLines({"", Bulleted("Ok. Programma gestopt.")}), 1},
      {"empty Enter", "\r", two_areas, ScreenLines({"", Bulleted("Ok. Programma gestopt.")}), 1},
      {"input ends", "020", two_areas, ScreenLines({"", Bulleted("Ok. Programma gestopt.")}), 1},
      {"too large", "66666\r", two_areas, ScreenLines({"66666", Bulleted("Fout in opgegeven Netnummer")}), 0},
      {"unknown code", "099\r", two_areas,
       ScreenLines({"099", Bulleted("Momentje, even de basisgebieden ophalen!"), Bulleted("Aantal Basisgebieden in Nederland : 2"),
              Bulleted("Basisgebied voor uw opgegeven netnummer bestaat niet in PTTBASIS.DAT!")}),
       0},
      {"no basis file", "020\r", "",
       ScreenLines({"020", Bulleted("Momentje, even de basisgebieden ophalen!"), Bulleted("De file PTTBASIS.DAT is niet aanwezig!"),
              Bulleted("Programma afgebroken!")}),
       0},
      {"short last record", "020\r", std::string(4353, '\0'),
       ScreenLines({"020", Bulleted("Momentje, even de basisgebieden ophalen!"), Bulleted("Aantal Basisgebieden in Nederland : 128"),
              Bulleted("Fout bij het lezen/schrijven van de file : PTTBASIS.DAT!"), Bulleted("Programma Afgebroken")}),
       0},
      {"more than 200 records", "020\r", two_areas + std::string(199 * 34, '\0'),
       ScreenLines({"020", Bulleted("Momentje, even de basisgebieden ophalen!"), Bulleted("Aantal Basisgebieden in Nederland : 201"),
              Bulleted("Fout bij het lezen/schrijven van de file : PTTBASIS.DAT!"), Bulleted("Programma Afgebroken")}),
       0},
  };
  for (const auto& c : cases) {
    fs::remove(dir_ / "PTTBASIS.DAT");
    // The file of the case before is gone by now, so an empty fixture leaves the program without a
    // basis file instead of with an empty one.
    if (!c.basis_file.empty()) WriteBytes(dir_ / "PTTBASIS.DAT", c.basis_file);
    const RunResult run = RunWithKeys(c.keys);
    EXPECT_EQ(run.exit_code, c.exit_code) << c.name;
    // When the entry is broken off, its digits are wiped from the line, which is why the expected
    // text starts with an empty string even after "02" or "020".
    EXPECT_EQ(run.screen, kBanner + c.screen_after_prompt) << c.name;
    EXPECT_FALSE(Exists("VANCSTNL.CST")) << c.name;
  }
}

TEST_F(VanCostNL, LeavingTheFieldOpensAFreshOne) {
  WriteBytes(dir_ / "PTTBASIS.DAT", BasisTable("020 : 020\n"));
  // Tab discards "12"; a non-digit and a sixth digit are not taken.
  const RunResult run = RunWithKeys("12\t0x2\x08" "200000\r");
  EXPECT_EQ(run.exit_code, 0);
  // Five digits and the line end: nothing of the discarded "12" or of the refused keys may remain
  // on the line.
  EXPECT_EQ(run.screen.substr(kBanner.size(), 6), "02000\n");
  EXPECT_NE(run.screen.find(Bulleted("Basisgebied voor uw opgegeven netnummer bestaat niet in PTTBASIS.DAT!")),
            std::string::npos);
}

TEST_F(VanCostNL, MissingForeignTariffsLeaveTheirNote) {
  WriteBytes(dir_ / "PTTBASIS.DAT", BasisTable("020 : 020\n"));
  const RunResult run = RunWithKeys("020\r");
  EXPECT_EQ(run.exit_code, 0);
  // A missing foreign file does not stop the run: the messages are followed by "Klaar!" and the
  // cost file is finished without that part.
  EXPECT_NE(run.screen.find(ScreenLines({Bulleted("File VANCSTNL.CST wordt aangemaakt."), "",
                                   Bulleted("De file BUITELND.DAT met de buitelandse nummers is niet aanwezig!"), "",
                                   Bulleted("Buitelandse nummers niet verwerkt!"), Bulleted("Klaar!")})),
            std::string::npos)
      << run.screen;
  const std::string cost = CostFile();
  // Right after the column rule, in place of the foreign lines.
  EXPECT_NE(cost.find("| |\xC4\xC4\xC4\xC4|\r\n\r\n% -=> De buitelandse nummmers zijn niet opgenomen!\r\n\r\n%\r\n% Lokale"),
            std::string::npos);
  // The last national line shows that the file was written to its end after the note.
  EXPECT_NE(cost.find("ALL          .....xx 00:00-24:00 300        15\r\n"), std::string::npos);
}

TEST_F(VanCostNL, ForeignLinesAreCopiedAsTextLines) {
  WriteBytes(dir_ / "PTTBASIS.DAT", BasisTable("020 : 020\n"));
  // Covers four rules at once: a line is cut at 255 characters and the rest of the 300 is dropped,
  // a lone LF also ends a line, the byte 0x1A ends the text, and a last line without a line end
  // still counts.
  const std::string text = "% a\r\n" + std::string(300, 'x') + "\r\n% lf only\n% last\x1A% after the end\r\n";
  WriteBytes(dir_ / "BUITELND.DAT", AsText(tools::PackTariffText(std::vector<uint8_t>(text.begin(), text.end()))));
  const RunResult run = RunWithKeys("020\r");
  EXPECT_EQ(run.exit_code, 0);
  // Each copied line ends in CR LF, whatever it ended in before. The "|" in front is the end of
  // the column rule, and the empty line and "%" after it open the local part, so nothing else can
  // stand between.
  EXPECT_NE(CostFile().find("|\r\n" + Lines({"% a", std::string(255, 'x'), "% lf only", "% last", "", "%"}) + "% Lokale"),
            std::string::npos)
      << CostFile();
  EXPECT_FALSE(Exists("BUITELND.CST"));
}

TEST_F(VanCostNL, BrokenForeignTariffsStopTheRunAndLeaveTheOldCostFile) {
  WriteBytes(dir_ / "PTTBASIS.DAT", BasisTable("020 : 020\n"));
  std::vector<uint8_t> packed = tools::PackTariffText(std::vector<uint8_t>(200, 'a'));
  // Takes off the last two bytes, so the stream ends before its end symbol is complete.
  packed.resize(packed.size() - 2);
  WriteBytes(dir_ / "BUITELND.DAT", AsText(packed));
  WriteBytes(dir_ / "VANCSTNL.CST", "old\r\n");
  // The j agrees to the replacement, so it is the failure alone that keeps the old file.
  const RunResult run = RunWithKeys("020\rj");
  EXPECT_EQ(run.exit_code, 1);
  // The message follows on the same line, because the line about the foreign numbers gets its line
  // end only after they are done.
  EXPECT_TRUE(run.screen.ends_with(Bulleted("Momentje, even de buitelandse nummers verwerken...") +
                                   "UNEXPECTED END OF FILE\n"))
      << run.screen;
  EXPECT_EQ(CostFile(), "old\r\n");
  // Neither a half-written cost file nor the unpacked text may be left under another name.
  EXPECT_EQ(Listing(), (std::vector<std::string>{"BUITELND.DAT", "PTTBASIS.DAT", "VANCSTNL.CST"}));
}

TEST_F(VanCostNL, AFullDiskLeavesTheOldCostFile) {
  UseShippedData();
  WriteBytes(dir_ / "VANCSTNL.CST", "old\r\n");
  // The limit of 512 bytes is less than the cost file needs, so writing fails part of the way even
  // though the user has agreed to replace the file.
  const RunResult run = RunWithKeys("020\rj", 512);
  EXPECT_EQ(run.exit_code, 39);  // disk full
  EXPECT_EQ(CostFile(), "old\r\n");
  EXPECT_EQ(Listing(), (std::vector<std::string>{"BUITELND.DAT", "PTTBASIS.DAT", "VANCSTNL.CST"}));
}

TEST_F(VanCostNL, TheForeignTextUsesNoNameOfAnyone) {
  // A file of the user's own and a link to someone else's, under the name
  // that the unpacked text once had: neither is opened, changed or removed.
  UseShippedData();
  // Lies beside the scratch folder and not in it, so TearDown does not remove it and the test has
  // to do so itself.
  const fs::path victim = dir_.string() + ".victim";
  WriteBytes(victim, "someone else's file");
  for (bool as_link : {false, true}) {
    // On the second turn this removes the plain file of the first, so that the link can take its
    // name. Removing a link would leave its target alone.
    fs::remove(dir_ / "BUITELND.CST");
    if (as_link) {
      fs::create_symlink(victim, dir_ / "BUITELND.CST");
    } else {
      WriteBytes(dir_ / "BUITELND.CST", "mine");
    }
    fs::remove(dir_ / "VANCSTNL.CST");
    const RunResult run = RunWithKeys("020\r");
    EXPECT_TRUE(run.screen.ends_with(ScreenLines({Bulleted("Klaar!")}))) << run.screen;
    EXPECT_NE(CostFile().find("\r\n% Lokale nummers"), std::string::npos);
    // The link itself is read, not what it points to, so a link replaced by a plain file would be
    // noticed.
    EXPECT_EQ(as_link ? fs::read_symlink(dir_ / "BUITELND.CST").string() : ReadText(dir_ / "BUITELND.CST"),
              as_link ? victim.string() : "mine");
  }
  EXPECT_EQ(ReadText(victim), "someone else's file");
  fs::remove(victim);
}

TEST_F(VanCostNL, OnlyTheCostFileOfExactlyThatNameIsAskedAboutAndReplaced) {
  WriteBytes(dir_ / "PTTBASIS.DAT", BasisTable("020 : 020\n"));
  // Data files are found in either case, but the output is not looked up that way: on a
  // case-sensitive file system both names stand side by side.
  WriteBytes(dir_ / "vancstnl.cst", "the user's own\r\n");
  const RunResult run = RunWithKeys("020\r");
  EXPECT_EQ(run.screen.find("bestaat al"), std::string::npos) << run.screen;
  EXPECT_TRUE(run.screen.ends_with(ScreenLines({Bulleted("Klaar!")}))) << run.screen;
  EXPECT_EQ(ReadText(dir_ / "vancstnl.cst"), "the user's own\r\n");
  EXPECT_TRUE(CostFile().starts_with("%\r\n"));
}

TEST_F(VanCostNL, CostFileThatCannotBeCreated) {
  WriteBytes(dir_ / "PTTBASIS.DAT", BasisTable("020 : 020\n"));
  // A directory cannot be replaced by a file, so the run gets as far as announcing the cost file
  // and then reports the error.
  fs::create_directory(dir_ / "VANCSTNL.CST");  // a directory of that name
  const RunResult run = RunWithKeys("020\r");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_TRUE(run.screen.ends_with(ScreenLines({Bulleted("File VANCSTNL.CST wordt aangemaakt."),
                                          Bulleted("Fout bij het lezen/schrijven van de file : VANCSTNL.CST!"),
                                          Bulleted("Programma Afgebroken")})))
      << run.screen;
}

// A FIFO, a device or a folder in the place of one of the three files is
// refused at once, named with its reason; nothing waits for a writer.
TEST_F(VanCostNL, AFifoDeviceOrFolderOfAFilesNameIsRefusedAtOnce) {
  // Opening a FIFO for reading waits for a writer, and a device may deliver bytes without end, so
  // both have to be recognised before any reading starts.
  enum class Kind { Fifo, Device, Folder };
  struct Case {
    const char* name;
    Kind kind;
    std::string reason;
    std::vector<std::string> screen_lines;  // the last lines of the screen
  };
  const std::vector<Case> cases = {
      {"PTTBASIS.DAT", Kind::Fifo, "not a regular file",
       {Bulleted("De file PTTBASIS.DAT is niet aanwezig!"), Bulleted("Programma afgebroken!")}},
      {"PTTBASIS.DAT", Kind::Folder, "not a regular file",
       {Bulleted("De file PTTBASIS.DAT is niet aanwezig!"), Bulleted("Programma afgebroken!")}},
      {"BUITELND.DAT", Kind::Fifo, "not a regular file",
       {Bulleted("De file BUITELND.DAT met de buitelandse nummers is niet aanwezig!"), "",
        Bulleted("Buitelandse nummers niet verwerkt!"), Bulleted("Klaar!")}},
      {"BUITELND.DAT", Kind::Device, "not a regular file",
       {Bulleted("De file BUITELND.DAT met de buitelandse nummers is niet aanwezig!"), "",
        Bulleted("Buitelandse nummers niet verwerkt!"), Bulleted("Klaar!")}},
      {"VANCSTNL.CST", Kind::Fifo, "not a regular file",
       {Bulleted("File VANCSTNL.CST wordt aangemaakt."), Bulleted("Fout bij het lezen/schrijven van de file : VANCSTNL.CST!"),
        Bulleted("Programma Afgebroken")}},
      {"VANCSTNL.CST", Kind::Device, "not a regular file",
       {Bulleted("File VANCSTNL.CST wordt aangemaakt."), Bulleted("Fout bij het lezen/schrijven van de file : VANCSTNL.CST!"),
        Bulleted("Programma Afgebroken")}},
  };
  for (const Case& c : cases) {
    // Empties the folder for each case, so that only the entry under test differs from a normal
    // run.
    fs::remove_all(dir_);
    fs::create_directory(dir_);
    UseShippedData();
    // Frees the name for the special entry. For the cost file there is nothing to remove, which is
    // no error here.
    fs::remove(dir_ / c.name);
    const fs::path place = dir_ / c.name;
    if (c.kind == Kind::Fifo) {
      ASSERT_EQ(::mkfifo(place.c_str(), 0644), 0);
    }
    // A device: the output's own (a link there would be replaced, as ever),
    // or a data file's link of the user's own to one.
    if (c.kind == Kind::Device && std::string_view(c.name) == "VANCSTNL.CST") {
      // Leaves out this one case and goes on with the others, so the test is still of use without
      // root.
      if (::geteuid() != 0) continue;  // making a device needs root
      ASSERT_EQ(::mknod(place.c_str(), S_IFCHR | 0666, ::makedev(1, 5)), 0);
    } else if (c.kind == Kind::Device) {
      // /dev/zero never comes to an end, so a program that read it as a data file would not
      // finish.
      fs::create_symlink("/dev/zero", place);
    }
    if (c.kind == Kind::Folder) fs::create_directory(place);
    // Without the limit of ten seconds a program waiting at the FIFO would hang the whole test.
    // When it is killed, the exit code of -2 fails the check below.
    const RunResult run = RunWithKeys("020\r", RLIM_INFINITY, support::RunAs::Caller, 10000);
    EXPECT_EQ(run.exit_code, 0) << c.name;
    std::string tail;
    for (const std::string& line : c.screen_lines) tail += line + "\n";
    EXPECT_TRUE(run.screen.ends_with(tail)) << c.name << run.screen;
    EXPECT_EQ(run.screen.find("bestaat al"), std::string::npos) << c.name;
    // The screen keeps its usual messages; the reason goes to standard error as one line, such as
    // "vancostnl: PTTBASIS.DAT: not a regular file".
    EXPECT_EQ(run.errors, "vancostnl: " + std::string(c.name) + ": " + c.reason + "\n") << c.name;
  }
}

// Whether the cost file is there is asked of its entry, not by opening it:
// a cost file that its user may write but not read is asked about too.
TEST_F(VanCostNL, AnExistingCostFileIsAskedAboutWhateverItsPermissions) {
  if (::geteuid() != 0) GTEST_SKIP() << "running as another user needs root";
  // mkdtemp makes the folder for its owner alone, so another user could not even enter it.
  fs::permissions(dir_, fs::perms::all);
  UseShippedData();
  // 0200 lets the owner write but not read, 0000 neither. Opening the file to see whether it
  // exists would fail in both cases.
  for (mode_t mode : {0200, 0000}) {
    WriteBytes(dir_ / "VANCSTNL.CST", "old\r\n");
    // The file goes to the user the program runs as, so that the owner bits are the ones that
    // count. Root would pass over them, hence the other user.
    ASSERT_EQ(::chown((dir_ / "VANCSTNL.CST").c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod((dir_ / "VANCSTNL.CST").c_str(), mode), 0);
    const RunResult run = RunWithKeys("020\rn", RLIM_INFINITY, support::RunAs::Nobody);
    EXPECT_EQ(run.exit_code, 0) << std::oct << mode;
    EXPECT_NE(run.screen.find(Bulleted("De file VANCSTNL.CST bestaat al! Doorgaan? (j/n) ")), std::string::npos)
        << run.screen;
    EXPECT_TRUE(run.screen.ends_with(ScreenLines({Bulleted("Programma afgebroken!")}))) << run.screen;
    EXPECT_EQ(CostFile(), "old\r\n") << std::oct << mode;
  }
}

TEST_F(VanCostNL, AReplacedCostFileKeepsItsAclAndAttributes) {
  UseShippedData();
  WriteBytes(dir_ / "VANCSTNL.CST", "old\r\n");
  const std::string cost = (dir_ / "VANCSTNL.CST").string();
  // Fatal, because the comparison below would prove nothing if the file system had not taken the
  // attributes.
  ASSERT_TRUE(support::SetAttribute(cost, support::kAccessAcl, support::AclWithNamedUser(1)));
  ASSERT_TRUE(support::SetAttribute(cost, "user.note", "keep me"));
  // Taken after both attributes are set and before the run, so it holds what the replaced file has
  // to show again.
  const support::Protection before = support::ProtectionOf(cost);
  const RunResult run = RunWithKeys("020\rj");
  EXPECT_TRUE(run.screen.ends_with(ScreenLines({Bulleted("Klaar!")}))) << run.screen;
  EXPECT_TRUE(CostFile().starts_with("%\r\n"));
  EXPECT_EQ(support::ProtectionOf(cost), before);
  // A complaint about an attribute that could not be carried over would appear here.
  EXPECT_EQ(run.errors, "");
}

TEST_F(VanCostNL, ExistingCostFileIsKeptOrReplaced) {
  WriteBytes(dir_ / "PTTBASIS.DAT", BasisTable("020 : 020\n"));
  // The answer is not echoed: after the space that ends the question comes only the line end.
  const std::string question = Bulleted("De file VANCSTNL.CST bestaat al! Doorgaan? (j/n) ") + "\n";
  // Keys other than j and n, in either case, are passed over: in "xn" the x does nothing and the n
  // decides. Input that ends at the question counts as no, so the old file is not lost without a
  // clear yes.
  const struct {
    const char* keys;
    bool replaced;
    const char* last_line;
  } cases[] = {
      {"020\rxn", false, "Programma afgebroken!"},
      {"020\rN", false, "Programma afgebroken!"},
      {"020\r", false, "Programma afgebroken!"},  // the input ends at the question
      {"020\r?j", true, "Klaar!"},
      {"020\rJ", true, "Klaar!"},
      {"020\nj", true, "Klaar!"},    // piped text ends its lines with LF
      {"020\r\nj", true, "Klaar!"},  // CR LF is one Enter, not two
  };
  for (const auto& c : cases) {
    // Puts the old text back each time, since a case before may have replaced it.
    WriteBytes(dir_ / "VANCSTNL.CST", "old\r\n");
    const RunResult run = RunWithKeys(c.keys);
    EXPECT_EQ(run.exit_code, 0) << c.keys;
    EXPECT_NE(run.screen.find(question), std::string::npos) << c.keys;
    EXPECT_TRUE(run.screen.ends_with(ScreenLines({Bulleted(c.last_line)}))) << c.keys;
    // Compares in both directions: the old text must be gone after a yes and untouched after a no.
    EXPECT_EQ(CostFile() == "old\r\n", !c.replaced) << c.keys;
  }
}

}  // namespace

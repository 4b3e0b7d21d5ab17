// Where vancostnl finds PTTBASIS.DAT and BUITELND.DAT: the current folder
// first, then the vantorel folder of $XDG_DATA_HOME (or ~/.local/share), of
// each $XDG_DATA_DIRS entry, and of the installation beside the program
// (bin/../share/vantorel). Run on the real executable, copied into a
// private installation.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "tests/support/program_run.h"
#include "tests/support/temp_tree.h"

namespace {

namespace fs = std::filesystem;
using support::RunShell;
using support::RunResult;

// A file that cannot be opened reads as an empty string, so a missing file shows up in the checks
// on its content.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Makes the missing parent folders first, so a test can name a file in a vantorel folder that
// SetUp has not created.
void WriteText(const fs::path& path, std::string_view bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Quoted(const fs::path& path) { return support::ShellQuoted(path.string()); }

// A PTTBASIS.DAT of `records` basis areas 020, each with the local code 20:
// the run's "Aantal Basisgebieden" line tells which file it read.
std::string BasisFileOf(int records) {
  // The length of 4 is needed: without it the string would end at the first zero byte. Numbers are
  // stored low byte first, so 14 00 is 20, and a record takes 4 + 30 = 34 bytes.
  const std::string record = std::string("\x14\x00\x14\x00", 4) + std::string(30, '\0');
  std::string file;
  for (int i = 0; i < records; ++i) file += record;
  return file;
}

// The folders of one run; the program lies in prefix/bin.
class DataFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* dir : {"work", "home", "xdg-home", "dirs-a", "dirs-b", "prefix/bin"}) {
      // Only the outer folders are made. The vantorel folders inside them appear when a test
      // writes to them, so the search also meets folders that do not exist.
      fs::create_directories(root_ / dir);
    }
    // The program looks for its installation from the place where it lies itself. Run from the
    // build folder it would find other data than the files under prefix.
    fs::copy_file(fs::path(VANTOREL_BIN_DIR) / "vancostnl", root_ / "prefix/bin/vancostnl");
  }

  fs::path Work() const { return root_ / "work"; }
  fs::path DataHome() const { return root_ / "xdg-home/vantorel"; }
  fs::path DataDirA() const { return root_ / "dirs-a/vantorel"; }
  fs::path DataDirB() const { return root_ / "dirs-b/vantorel"; }
  fs::path Installed() const { return root_ / "prefix/bin" / VANTOREL_DATA_FROM_PROGRAMS; }
  std::string DataDirs() const { return (root_ / "dirs-a").string() + ":" + (root_ / "dirs-b").string(); }

  // Runs the program in work/ with the area code 020 and `environment`
  // ("NAME=value ..."; XDG_DATA_HOME, XDG_DATA_DIRS and HOME are unset
  // unless it sets them).
  RunResult Run(const std::string& environment) {
    support::RunOptions options;
    // Values from the caller's own session would lead the search to real folders of this machine
    // and change which file is found.
    options.unset = {"XDG_DATA_HOME", "XDG_DATA_DIRS", "HOME"};
    // The shell's printf turns \r into the Enter key. The environment text goes into the command
    // as it is, so callers must quote the paths in it.
    return RunShell("printf '020\\r' | env " + environment + " " + Quoted(root_ / "prefix/bin/vancostnl"),
                    Work().string(), options);
  }

  // Must stay declared before root_, which is initialised from it; members are initialised in the
  // order of their declaration.
  platform::testing::TempTree scratch_;
  fs::path root_ = scratch_.Root();
};

// The number after "Aantal Basisgebieden in Nederland : ", or -1.
int AnnouncedCount(const std::string& screen) {
  const std::string label = "Aantal Basisgebieden in Nederland : ";
  const size_t at = screen.find(label);
  // atoi stops at the first character that is no digit, so the rest of the screen does no harm. A
  // missing label gives -1, which equals none of the expected counts.
  return at == std::string::npos ? -1 : std::atoi(screen.c_str() + at + label.size());
}

TEST_F(DataFolders, TheFirstFolderThatHoldsTheFileIsRead) {
  // The order is that of the search and of the folders array below, which is indexed by these
  // values.
  enum Place { kCurrent, kHome, kDirA, kDirB, kInstall };
  struct Case {
    const char* what;
    std::set<Place> holding;
    int read;  // the records of the file read: 1 current ... 5 installed; 0 none found
  };
  // what                               folders holding PTTBASIS.DAT                      read
  const Case cases[] = {
      {"all: the current folder wins",  {kCurrent, kHome, kDirA, kDirB, kInstall},        1},
      {"then XDG_DATA_HOME",            {kHome, kDirA, kDirB, kInstall},                  2},
      {"then the first XDG_DATA_DIRS",  {kDirA, kDirB, kInstall},                         3},
      {"then the next one",             {kDirB, kInstall},                                4},
      {"last the installation",         {kInstall},                                       5},
      {"none: the usual message",       {},                                               0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path folders[] = {Work(), DataHome(), DataDirA(), DataDirB(), Installed()};
    for (int place = kCurrent; place <= kInstall; ++place) {
      // Clears what the case before left behind; a file or folder that is not there is no error
      // for remove_all.
      fs::remove_all(folders[place] / "PTTBASIS.DAT");
      if (c.holding.count(static_cast<Place>(place))) {
        // The number of records marks the place: the current folder gets 1, the installation 5.
        // The count on the screen then tells which file was read.
        WriteText(folders[place] / "PTTBASIS.DAT", BasisFileOf(place + 1));
      }
    }
    // A cost file left by the case before would make the program ask whether to go on, and the
    // input holds no answer to that.
    fs::remove(Work() / "VANCSTNL.CST");

    const RunResult run =
        Run("XDG_DATA_HOME=" + Quoted(DataHome().parent_path()) + " XDG_DATA_DIRS=" + Quoted(DataDirs()));
    const std::string& screen = run.output;
    EXPECT_EQ(run.exit_code, 0);
    if (c.read == 0) {
      EXPECT_NE(screen.find("De file PTTBASIS.DAT is niet aanwezig!"), std::string::npos) << screen;
      EXPECT_FALSE(fs::exists(Work() / "VANCSTNL.CST"));
    } else {
      EXPECT_EQ(AnnouncedCount(screen), c.read) << screen;
      EXPECT_TRUE(fs::exists(Work() / "VANCSTNL.CST")) << "the cost file goes to the current folder";
    }
  }
}

TEST_F(DataFolders, TheXdgRulesForUnsetEmptyAndRelativeEntries) {
  WriteText(root_ / "home/.local/share/vantorel/PTTBASIS.DAT", BasisFileOf(2));
  // This is where the entry "relative" would lead from the working folder. No case expects 6, so
  // following a relative entry would show up as a wrong count.
  WriteText(Work() / "relative/vantorel/PTTBASIS.DAT", BasisFileOf(6));
  // The name is in lower case on purpose: the data file must be found in spite of its case when no
  // upper-case one lies beside it.
  WriteText(DataDirB() / "pttbasis.dat", BasisFileOf(4));
  WriteText(Installed() / "PTTBASIS.DAT", BasisFileOf(5));
  struct Case {
    const char* what;
    std::string environment;
    int read;
  };
  // The system folders are an empty one where XDG_DATA_HOME is the point:
  // unset, they would be this machine's own.
  const std::string home = "HOME=" + Quoted(root_ / "home") + " XDG_DATA_DIRS=" + Quoted(root_ / "dirs-a");
  const std::string dirs_b = Quoted(root_ / "dirs-b");
  // what                                          environment                                              read
  const Case cases[] = {
      {"no XDG_DATA_HOME: ~/.local/share",          home,                                                    2},
      {"an empty one counts as unset",              home + " XDG_DATA_HOME=",                                2},
      {"a relative one is ignored",                 home + " XDG_DATA_HOME=relative",                        2},
      {"no HOME either; pttbasis.dat answers",      "XDG_DATA_DIRS=" + dirs_b,                               4},
      {"relative and empty entries are skipped",    "XDG_DATA_DIRS=relative::" + dirs_b,                     4},
      {"nothing in the system folders",             "XDG_DATA_DIRS=" + Quoted(root_ / "dirs-a"),             5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(Work() / "VANCSTNL.CST");
    const RunResult run = Run(c.environment);
    // The cases without HOME still end normally: the search then leaves out the home folder and
    // goes on with the system folders and the installation.
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(AnnouncedCount(run.output), c.read) << run.output;
  }
}

TEST_F(DataFolders, ForeignTariffsFromTheInstallationAndTheCostFileHere) {
  WriteText(Work() / "PTTBASIS.DAT", BasisFileOf(1));
  fs::create_directories(Installed());
  fs::copy_file(fs::path(VANTOREL_SOURCE_DIR) / "data/BUITELND.DAT", Installed() / "BUITELND.DAT");

  // HOME and XDG_DATA_HOME are unset and dirs-a is empty, so the foreign tariffs can only come
  // from the installation, while the basis file comes from the working folder.
  const RunResult run = Run("XDG_DATA_DIRS=" + Quoted(root_ / "dirs-a"));
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_NE(run.output.find("Momentje, even de buitelandse nummers verwerken..."), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("niet aanwezig"), std::string::npos) << run.output;

  const std::string cost_file = ReadText(Work() / "VANCSTNL.CST");
  // These words belong to the note that takes the place of the foreign lines when their file is
  // missing.
  EXPECT_EQ(cost_file.find("niet opgenomen"), std::string::npos);
  EXPECT_GT(cost_file.size(), 1000u) << "the foreign lines are in";
  std::set<std::string> left;
  // The whole folder is compared, so a temporary file left under any name would fail the test too.
  for (const auto& entry : fs::directory_iterator(Work())) left.insert(entry.path().filename().string());
  EXPECT_EQ(left, (std::set<std::string>{"PTTBASIS.DAT", "VANCSTNL.CST"})) << "no BUITELND.CST is left";
  std::set<std::string> installed;
  for (const auto& entry : fs::directory_iterator(Installed())) installed.insert(entry.path().filename().string());
  EXPECT_EQ(installed, std::set<std::string>{"BUITELND.DAT"}) << "nothing is written beside the data";
}

}  // namespace

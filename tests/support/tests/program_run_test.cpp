// A program started through program_run.h sees nothing of the machine the
// tests run on: the data, settings and devices planted where this machine
// would offer them to a user reach neither its environment nor what it does.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/temp_tree.h"

namespace {

namespace fs = std::filesystem;

// Every variable of an `env` listing, by name.
std::map<std::string, std::string> Variables(const std::string& listing) {
  std::map<std::string, std::string> variables;
  std::istringstream lines(listing);
  for (std::string line; std::getline(lines, line);) {
    if (line.back() == '\r') line.pop_back();
    const size_t equals = line.find('=');
    if (equals != std::string::npos) variables[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return variables;
}

// This test's own environment with the machine's data and settings in it,
// as a user who installed the package (or its data in ~/.local) has it;
// put back as it was afterwards.
class PlantedMachine : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const std::string folder : {"home/.local/share/vantorel", "system/vantorel"}) {
      fs::create_directories(scratch_.Path(folder));
      for (const char* file : {"PTTBASIS.DAT", "BUITELND.DAT"}) {
        fs::copy_file(fs::path(VANTOREL_SOURCE_DIR) / "data" / file, scratch_.Path(folder + "/" + file));
      }
    }
    std::ofstream(scratch_.Path("home/.asoundrc")) << "pcm.!default { type hw card 0 }\n";
    Plant("HOME", scratch_.Path("home"));
    Plant("XDG_DATA_HOME", scratch_.Path("home/.local/share"));
    Plant("XDG_DATA_DIRS", scratch_.Path("system"));
    Plant("VANTOREL_MACHINE", "486-vga-sb");
    Plant("VANTOREL_SOUND", "alsa");
    Plant("VANTOREL_WALK_WORKERS", "1");
    Plant("DISPLAY", ":0");
    Plant("LANG", "de_DE.UTF-8");
    Plant("TERM", "linux");
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }

  void Plant(const std::string& name, const std::string& value) {
    const char* before = std::getenv(name.c_str());
    saved_.emplace_back(name, before ? std::optional<std::string>(before) : std::nullopt);
    setenv(name.c_str(), value.c_str(), 1);
  }

  platform::testing::TempTree scratch_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(PlantedMachine, TheProgramGetsOnlyTheRunsOwnEnvironment) {
  std::set<std::string> defaults = {"PATH",          "LC_ALL",          "NO_COLOR",       "HOME",
                                    "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME",
                                    "XDG_DATA_DIRS", "XDG_CONFIG_DIRS", "VANTOREL_SOUND"};
  for (const char* sanitizer : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "TSAN_OPTIONS"}) {
    if (std::getenv(sanitizer)) defaults.insert(sanitizer);  // a sanitizer build's settings go with it
  }
  struct Case {
    const char* how;
    support::RunResult run;
    std::set<std::string> names;
  };
  support::RunOptions with_own;
  with_own.environment = {{"VANTOREL_MACHINE", "xt-cga"}};
  with_own.unset = {"NO_COLOR"};
  std::set<std::string> own = defaults;
  own.erase("NO_COLOR");
  own.insert("VANTOREL_MACHINE");
  std::set<std::string> on_terminal = defaults;
  on_terminal.insert("TERM");
  std::set<std::string> by_shell = defaults;
  by_shell.insert("PWD");  // the shell's own
  const Case cases[] = {
      {"through pipes", support::RunProgram("/usr/bin/env", {}, "", "/"), defaults},
      {"on a terminal", support::RunOnTerminal("/usr/bin/env", {}, "", "/"), on_terminal},
      {"by a shell", support::RunShell("env", "/"), by_shell},
      {"with variables of its own", support::RunProgram("/usr/bin/env", {}, "", "/", with_own), own},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    ASSERT_EQ(c.run.exit_code, 0) << c.run.errors;
    const std::map<std::string, std::string> seen = Variables(c.run.output);
    std::set<std::string> names;
    for (const auto& [name, value] : seen) names.insert(name);
    EXPECT_EQ(names, c.names) << c.run.output;
    EXPECT_EQ(seen.at("VANTOREL_SOUND"), "off");
    EXPECT_EQ(seen.at("LC_ALL"), "C");
    const std::string home = seen.at("HOME");
    EXPECT_FALSE(home.starts_with(scratch_.Root())) << home;
    for (const char* folder : {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME"}) {
      EXPECT_TRUE(seen.at(folder).starts_with(home + "/")) << folder << "=" << seen.at(folder);
    }
    if (c.names.count("TERM")) {
      EXPECT_EQ(seen.at("TERM"), "xterm-256color");
    }
    if (c.names.count("VANTOREL_MACHINE")) {
      EXPECT_EQ(seen.at("VANTOREL_MACHINE"), "xt-cga");
    }
  }
}

TEST_F(PlantedMachine, VanCostNLFindsNoneOfTheMachinesData) {
  scratch_.Dir("work");
  const support::RunResult run = support::RunProgram(support::Utility("vancostnl"), {}, "020\r", scratch_.Path("work"));
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_NE(run.output.find("De file PTTBASIS.DAT is niet aanwezig!"), std::string::npos) << run.output;
  EXPECT_FALSE(scratch_.Exists("work/VANCSTNL.CST"));

  // The planted data is what vancostnl would read, had the run named its folder.
  support::RunOptions naming_it;
  naming_it.environment = {{"XDG_DATA_DIRS", scratch_.Path("system")}};
  const support::RunResult named =
      support::RunProgram(support::Utility("vancostnl"), {}, "020\r", scratch_.Path("work"), naming_it);
  EXPECT_EQ(named.exit_code, 0);
  EXPECT_EQ(named.output.find("niet aanwezig"), std::string::npos) << named.output;
  EXPECT_TRUE(scratch_.Exists("work/VANCSTNL.CST"));
}

TEST_F(PlantedMachine, TheSoundIsOffWithoutAWord) {
  // ALSA, as the machine's VANTOREL_SOUND asks, would say here that its
  // device does not open; the sound is off instead, without a word.
  const support::RunResult sound = support::RunProgram(support::Utility("v-sound"), {"1"}, "", "/");
  EXPECT_EQ(sound.exit_code, 0);
  EXPECT_EQ(sound.errors, "");
  EXPECT_NE(sound.output.find("Uhhiiiuhhiiiuhhii..."), std::string::npos) << sound.output;
}

// The test executables themselves get every variable that ctest is told
// to give them, and none of the machine's that change what a utility does.
TEST(TestEnvironment, CtestGivesEveryVariable) {
  if (!std::getenv("VANTOREL_BIN") && !std::getenv("XDG_DATA_DIRS")) GTEST_SKIP() << "not started by ctest";
  for (const char* name : {"VANTOREL_BIN", "VANTOREL_SOUND", "XDG_DATA_HOME", "XDG_DATA_DIRS"}) {
    EXPECT_NE(std::getenv(name), nullptr) << name;
  }
  EXPECT_STREQ(std::getenv("VANTOREL_SOUND"), "off");
  for (const char* name : {"VANTOREL_MACHINE", "VANTOREL_WALK_WORKERS", "DISPLAY", "NO_COLOR"}) {
    EXPECT_EQ(std::getenv(name), nullptr) << name;
  }
}

}  // namespace

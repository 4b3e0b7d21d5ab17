// vancostnl in a pseudo-terminal: the coloured banner, the input field with
// its fill characters and cursor shapes, and what stays on the screen.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "tests/harness/terminal_run.h"

namespace {

namespace fs = std::filesystem;
using harness::ProgramPath;
using harness::TerminalOptions;
using harness::TerminalRun;
namespace keys = harness::keys;

constexpr std::string_view kIns = "\x1b[2~";
constexpr std::string_view kDel = "\x1b[3~";

// Keys go in only once the field is open: before the program reads its
// first key the terminal is still in line mode and would echo them.

// Runs in a fresh directory holding the shipped data files.
class VanCostNLTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "vancostnl-pty-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    fs::copy_file(fs::path(VANTOREL_SOURCE_DIR) / "data/PTTBASIS.DAT", dir_ / "PTTBASIS.DAT");
    fs::copy_file(fs::path(VANTOREL_SOURCE_DIR) / "data/BUITELND.DAT", dir_ / "BUITELND.DAT");
    previous_ = fs::current_path();
    fs::current_path(dir_);
  }
  void TearDown() override {
    fs::current_path(previous_);
    fs::remove_all(dir_);
  }
  static TerminalOptions Options() { return TerminalOptions{80, 25, {{"LC_ALL", "C.UTF-8"}}}; }

  fs::path dir_, previous_;
};

// Lets the output that follows a text on the screen (the cursor's move
// back into the field comes in a write of its own) reach the terminal.
void Settle(TerminalRun& run) { run.WaitForText("\x01 not on the screen", 300); }

bool StartsWith(const std::string& row, std::string_view text) { return row.starts_with(text); }

constexpr int kPromptRow = 6;
constexpr int kFieldColumn = 29;  // after "■ Geef uw netnummer op AUB: "

TEST_F(VanCostNLTerminal, BannerAndFieldAsTheUserSeesThem) {
  TerminalRun run(ProgramPath("vancostnl"), {}, Options());
  ASSERT_TRUE(run.WaitForText("AUB: ▒▒▒▒▒"));
  Settle(run);
  EXPECT_TRUE(StartsWith(run.Row(2), "  ■ VanCostNL v2.00 ■ Vantorel 1.xx Costfile maker voor Nederland! ■ ")) << run.Row(2);
  EXPECT_EQ(run.Attribute(3, 2), 11);
  EXPECT_EQ(run.Attribute(5, 2), 3);
  std::string rule = " ";
  for (int i = 0; i < 69; ++i) rule += "─";
  EXPECT_TRUE(StartsWith(run.Row(3), rule + " ")) << run.Row(3);
  EXPECT_TRUE(StartsWith(run.Row(kPromptRow), "■ Geef uw netnummer op AUB: ▒▒▒▒▒ ")) << run.Row(kPromptRow);
  EXPECT_EQ(run.Attribute(kFieldColumn, kPromptRow), 9);
  EXPECT_EQ(run.CursorPosition(), std::make_pair(kFieldColumn, kPromptRow));
  EXPECT_EQ(run.CursorShape(), 2);  // underline: insert mode

  run.Send("0");
  run.Send("2");
  run.Send("x");
  run.Send("0");
  ASSERT_TRUE(run.WaitForText("020▒▒"));
  Settle(run);
  EXPECT_EQ(run.CursorPosition(), std::make_pair(kFieldColumn + 3, kPromptRow));
  run.Send(keys::kHome);
  run.Send(kIns);
  run.Send("1");
  ASSERT_TRUE(run.WaitForText("120▒▒"));
  Settle(run);
  EXPECT_EQ(run.CursorShape(), 1);  // block: overwrite mode
  run.Send(kDel);
  ASSERT_TRUE(run.WaitForText("10▒▒▒"));
  run.Send(keys::kLeft);
  run.Send("\x7f");
  run.Send(kIns);
  run.Send("0");
  run.Send("2");
  ASSERT_TRUE(run.WaitForText("0210▒"));
  run.Send(keys::kEnd);
  run.Send("\x7f");
  run.Send("\x7f");
  ASSERT_TRUE(run.WaitForText("02▒▒▒"));
  run.Send("0");
  run.Send(keys::kEnter);

  ASSERT_TRUE(run.WaitForText("Klaar!"));
  EXPECT_EQ(run.WaitForExit(), 0);
  // The entry stays without the fill characters.
  EXPECT_TRUE(StartsWith(run.Row(kPromptRow), "■ Geef uw netnummer op AUB: 020 ")) << run.Row(kPromptRow);
  const std::string screen = run.Text();
  EXPECT_NE(screen.find("■ Aantal Basisgebieden in Nederland : 141"), std::string::npos) << screen;
  EXPECT_NE(screen.find("■ Uw basisgebied : 020"), std::string::npos) << screen;
  EXPECT_EQ(run.Attribute(39, kPromptRow + 2), 14);  // the count
  EXPECT_EQ(run.Attribute(20, kPromptRow + 3), 15);  // the basis area
  EXPECT_TRUE(run.TerminalCooked());
  EXPECT_TRUE(fs::exists(dir_ / "VANCSTNL.CST"));
}

TEST_F(VanCostNLTerminal, TabOpensAFreshFieldAndEscStops) {
  TerminalRun run(ProgramPath("vancostnl"), {}, Options());
  ASSERT_TRUE(run.WaitForText("AUB: ▒▒▒▒▒"));
  Settle(run);
  run.Send("12");
  ASSERT_TRUE(run.WaitForText("12▒▒▒"));
  run.Send(keys::kTab);
  ASSERT_TRUE(run.WaitForText("AUB: ▒▒▒▒▒"));
  Settle(run);
  EXPECT_EQ(run.CursorPosition(), std::make_pair(kFieldColumn, kPromptRow));
  run.Send("5");
  ASSERT_TRUE(run.WaitForText("5▒▒▒▒"));
  run.Send(keys::kEsc);
  ASSERT_TRUE(run.WaitForText("Ok. Programma gestopt."));
  EXPECT_EQ(run.WaitForExit(), 1);
  EXPECT_EQ(run.Row(kPromptRow).find("▒"), std::string::npos) << run.Row(kPromptRow);
  EXPECT_TRUE(StartsWith(run.Row(kPromptRow), "■ Geef uw netnummer op AUB:  ")) << run.Row(kPromptRow);
  EXPECT_FALSE(fs::exists(dir_ / "VANCSTNL.CST"));
  EXPECT_TRUE(run.TerminalCooked());
}

TEST_F(VanCostNLTerminal, OverwriteQuestionWaitsForJOrN) {
  {
    std::FILE* f = std::fopen("VANCSTNL.CST", "wb");
    std::fputs("old\r\n", f);
    std::fclose(f);
  }
  TerminalRun run(ProgramPath("vancostnl"), {}, Options());
  ASSERT_TRUE(run.WaitForText("AUB: ▒▒▒▒▒"));
  Settle(run);
  run.Send("0570");
  run.Send(keys::kEnter);
  ASSERT_TRUE(run.WaitForText("bestaat al! Doorgaan? (j/n)"));
  run.Send("x");
  run.Send(keys::kEsc);
  Settle(run);  // an Esc straight before a letter would make Alt and the letter
  run.Send("n");
  ASSERT_TRUE(run.WaitForText("Programma afgebroken!"));
  EXPECT_EQ(run.WaitForExit(), 0);
  EXPECT_EQ(fs::file_size(dir_ / "VANCSTNL.CST"), 5u);
}

// With the output on a pipe (vancostnl | tee log) each question is out
// before the program waits for its answer, and the transcript keeps the
// answered lines whole.
TEST_F(VanCostNLTerminal, OnAPipeEachQuestionIsOutBeforeTheWait) {
  {
    std::FILE* f = std::fopen("VANCSTNL.CST", "wb");
    std::fputs("old\r\n", f);
    std::fclose(f);
  }
  TerminalRun run("/bin/sh", {"-c", "'" + ProgramPath("vancostnl") + "' | cat"}, Options());
  ASSERT_TRUE(run.WaitForText("Geef uw netnummer op AUB:"));
  Settle(run);
  run.Send("020\r");
  ASSERT_TRUE(run.WaitForText("Doorgaan? (j/n)"));
  run.Send("j");
  ASSERT_TRUE(run.WaitForText("Klaar!"));
  EXPECT_EQ(run.WaitForExit(), 0);
  const std::string text = run.Text();
  EXPECT_NE(text.find("\n■ Geef uw netnummer op AUB: 020\n■ Momentje"), std::string::npos) << text;
  EXPECT_NE(text.find("bestaat al! Doorgaan? (j/n)\n■ File VANCSTNL.CST wordt aangemaakt."), std::string::npos) << text;
}

}  // namespace

// Windows, key reader and capture of the shared library on a real terminal:
// window-demo in a pseudo-terminal, seen as a user sees it.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "tests/harness/terminal_run.h"
#include "tests/support/temp_tree.h"
#include "tests/support/wav_samples.h"

namespace {

using harness::OnMachine;
using harness::ProgramPath;
using harness::TerminalOptions;
using harness::TerminalRun;
namespace keys = harness::keys;

// Rows 1 to 24 (the status row changes with every key) as text and attributes.
struct Picture {
  std::vector<std::string> rows;
  std::vector<uint8_t> attributes;
  bool operator==(const Picture&) const = default;
};
Picture Take(const TerminalRun& run) {
  Picture p;
  for (int row = 1; row <= 24; ++row) {
    p.rows.push_back(run.Row(row));
    for (int col = 1; col <= 80; ++col) p.attributes.push_back(run.Attribute(col, row));
  }
  return p;
}

// Attributes change without any new text to wait for: keep reading the
// program's output (waiting for text that never comes) until the cell shows it.
bool WaitForAttribute(TerminalRun& run, int col, int row, uint8_t attribute) {
  for (int tries = 0; tries < 500; ++tries) {
    if (run.Attribute(col, row) == attribute) return true;
    run.WaitForText("\x01", 10);
  }
  return false;
}

TEST(WindowDemo, NestedWindowsRestoreEveryCellAndAttribute) {
  for (const char* profile : {"host", "xt-cga", "xt-mda"}) {
    SCOPED_TRACE(profile);
    TerminalRun run(ProgramPath("window-demo"), {}, OnMachine(profile));
    ASSERT_TRUE(run.WaitForText("Windows open: 0"));
    const Picture before = Take(run);
    std::vector<Picture> levels{before};
    for (int level = 1; level <= 3; ++level) {
      run.Send("w");
      ASSERT_TRUE(run.WaitForText("Windows open: " + std::to_string(level)));
      EXPECT_NE(run.Text().find("Window " + std::to_string(level)), std::string::npos);
      levels.push_back(Take(run));
    }
    EXPECT_NE(Take(run), before);
    for (int level = 2; level >= 0; --level) {
      run.Send("c");
      ASSERT_TRUE(run.WaitForText("Windows open: " + std::to_string(level)));
      EXPECT_TRUE(Take(run) == levels[static_cast<std::size_t>(level)]) << "after closing to level " << level;
    }
    run.Send(keys::kEsc);
    EXPECT_EQ(run.WaitForExit(), 0);
  }
}

TEST(WindowDemo, WindowFrameTitleAndShadowOnScreen) {
  TerminalRun run(ProgramPath("window-demo"), {}, OnMachine("host"));
  ASSERT_TRUE(run.WaitForText("Windows open: 0"));
  run.Send("w");
  ASSERT_TRUE(run.WaitForText("Windows open: 1"));
  // Window 1: frame columns 8 to 44, rows 8 to 16, solid shadow.
  EXPECT_EQ(run.Row(8).substr(run.Row(8).find("┌")),
            "┌─────────────────────────┤Window 1├┐" + std::string("░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░"));
  EXPECT_EQ(run.Attribute(8, 8), 0x1F);
  EXPECT_EQ(run.Attribute(35, 8), 0x1E);  // the title
  EXPECT_EQ(run.Attribute(9, 9), 0x31);   // the interior's text attribute
  EXPECT_EQ(run.Attribute(45, 9), 0x08);  // shadow column
  EXPECT_EQ(run.Attribute(9, 17), 0x08);  // shadow row
  EXPECT_NE(run.Row(9).find("Window 1, style 1"), std::string::npos);
  run.Send(keys::kEsc);
  EXPECT_EQ(run.WaitForExit(), 0);
}

TEST(WindowDemo, AltKCapturesTheMarkedBlock) {
  TerminalRun run(ProgramPath("window-demo"), {}, OnMachine("host"));
  ASSERT_TRUE(run.WaitForText("Windows open: 0"));
  const uint8_t first_cell = run.Attribute(1, 1);
  run.Send(keys::Alt('k'));
  // The block starts at 1,1, one row of 20 columns, highlighted.
  ASSERT_TRUE(WaitForAttribute(run, 1, 1, 0x71));
  EXPECT_EQ(run.Attribute(20, 1), 0x71);
  EXPECT_NE(run.Attribute(21, 1), 0x71);
  // Down twice to row 3, Shift+Down for a second row, Shift+Left to 19 columns, copy.
  run.Send(std::string(keys::kDown) + std::string(keys::kDown) + std::string(keys::kShiftDown) + "\x1b[1;2D" +
           std::string(keys::kEnter));
  run.Send("x");  // the key wait goes on after the capture
  ASSERT_TRUE(run.WaitForText("Last key: 120"));
  EXPECT_EQ(run.Attribute(1, 1), first_cell);  // highlight taken back
  run.Send(keys::kEsc);
  EXPECT_EQ(run.WaitForExit(), 0);
  const std::string text = run.Text();
  const auto row3 = text.find("Captured: ░        ░┌──────┐░");
  const auto row4 = text.find("Captured: ░  St 0  ░│ St 1 │░");
  ASSERT_NE(row3, std::string::npos) << text;
  ASSERT_NE(row4, std::string::npos) << text;
  EXPECT_LT(row3, row4);  // the top row is line 1
}

TEST(WindowDemo, ShiftEscIsSwallowedAndEscEnds) {
  TerminalRun run(ProgramPath("window-demo"), {}, OnMachine("host"));
  ASSERT_TRUE(run.WaitForText("Windows open: 0"));
  run.Send("w");
  ASSERT_TRUE(run.WaitForText("Last key: 119"));
  run.Send("\x1b[27;2;27~");  // Shift+Esc as xterm reports it
  ASSERT_TRUE(run.WaitForText("Last key: 0 "));
  EXPECT_NE(run.Text().find("Window 1"), std::string::npos);  // still running
  run.Send(keys::kEsc);
  EXPECT_EQ(run.WaitForExit(), 0);
}

TEST(WindowDemo, AThirtyThirdWindowEndsWithTheMessageAnd255) {
  TerminalRun run(ProgramPath("window-demo"), {}, OnMachine("host"));
  ASSERT_TRUE(run.WaitForText("Windows open: 0"));
  run.Send(std::string(32, 'w'));
  ASSERT_TRUE(run.WaitForText("Windows open: 32"));
  run.Send("w");
  EXPECT_EQ(run.WaitForExit(), 255);
  // Console text at 1,1 of the text window, which is still the innermost window's interior.
  EXPECT_NE(run.Row(11).find("Not enough memory for window : 33"), std::string::npos) << run.Text();
  EXPECT_EQ(run.Text().find("Window 1"), std::string::npos);  // the screen was blanked first
  EXPECT_TRUE(run.TerminalCooked());
}

// The default Shift+Esc hook: 1000 Hz for 100 ms on the speaker, then silence.
TEST(WindowDemo, ShiftEscBeepsOnTheSpeaker) {
  const platform::testing::TempTree scratch;
  const std::string wav = scratch.Path("shift_esc.wav");
  TerminalRun run(ProgramPath("window-demo"), {},
                  TerminalOptions{80, 25, {{"VANTOREL_MACHINE", "host"}, {"VANTOREL_SOUND", "wav:" + wav}}});
  ASSERT_TRUE(run.WaitForText("Windows open: 0"));
  run.Send("\x1b[27;2;27~");
  ASSERT_TRUE(run.WaitForText("Last key: 0 "));
  run.Send(keys::kEsc);
  ASSERT_EQ(run.WaitForExit(), 0);
  const auto sound = sounds::testing::ReadWavSamples(wav);
  ASSERT_TRUE(sound.has_value());
  std::size_t first = 0, last = 0, crossings = 0;
  for (std::size_t i = 0; i < sound->samples.size(); ++i) {
    if (sound->samples[i] == 0) continue;
    if (first == 0) first = i;
    last = i;
  }
  for (std::size_t i = first + 1; i <= last; ++i) crossings += (sound->samples[i - 1] < 0) != (sound->samples[i] < 0);
  const double seconds = static_cast<double>(last - first + 1) / sound->sample_rate;
  EXPECT_NEAR(seconds, 0.100, 0.005);
  EXPECT_NEAR(static_cast<double>(crossings) / seconds / 2, 1000.0, 20.0);  // two crossings a period
}

TEST(WindowDemo, TerminalIsRestoredAfterSignalsWithWindowsOpen) {
  for (int signal_number : {SIGINT, SIGTERM}) {
    TerminalRun run(ProgramPath("window-demo"), {}, OnMachine("host"));
    ASSERT_TRUE(run.WaitForText("Windows open: 0"));
    run.Send("ww");
    ASSERT_TRUE(run.WaitForText("Windows open: 2"));
    run.Signal(signal_number);
    run.WaitForExit();
    EXPECT_FALSE(run.AlternateScreen()) << signal_number;
    EXPECT_TRUE(run.TerminalCooked()) << signal_number;
    EXPECT_TRUE(run.CursorVisible()) << signal_number;
  }
}

}  // namespace

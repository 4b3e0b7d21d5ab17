#pragma once
// Runs a program in a pseudo-terminal of a given size and shows its output
// on an emulated terminal (libvterm), so that a test sees what a user sees:
// the text and colours of every cell, the cursor, whether the alternate
// screen is on, and the terminal's modes after the program ended.
//
//   TerminalRun run(ProgramPath("frame-demo"), {}, {.columns = 80, .rows = 25});
//   ASSERT_TRUE(run.WaitForText("Key:"));
//   run.Send(keys::kF1);
//   ASSERT_TRUE(run.WaitForText("Key: 315"));
//   EXPECT_EQ(run.Attribute(1, 1), 0x1F);
//   run.Send(keys::kEsc);
//   EXPECT_EQ(run.WaitForExit(), 0);
//
// Coordinates are 1-based columns and rows, as on the PC screen.
// Waits give up after a generous timeout (a hung program fails the test
// instead of hanging it); they are no measure of speed.

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace support {
class RunHome;
}

namespace harness {

struct TerminalOptions {
  uint16_t columns = 80;
  uint16_t rows = 25;
  // Added to (or replacing in) the clean environment that every run starts
  // with (tests/support/program_run.h), here with LC_ALL=C.UTF-8,
  // TERM=xterm-256color and no NO_COLOR.
  std::vector<std::pair<std::string, std::string>> environment;
};

// A terminal of the given size for a program on a simulated machine profile.
inline TerminalOptions OnMachine(const char* profile, uint16_t columns = 80, uint16_t rows = 25) {
  return TerminalOptions{columns, rows, {{"VANTOREL_MACHINE", profile}}};
}

// Key sequences as an xterm sends them.
namespace keys {
inline constexpr std::string_view kEsc = "\x1b";
inline constexpr std::string_view kEnter = "\r";
inline constexpr std::string_view kTab = "\t";
inline constexpr std::string_view kShiftTab = "\x1b[Z";
inline constexpr std::string_view kUp = "\x1b[A";
inline constexpr std::string_view kDown = "\x1b[B";
inline constexpr std::string_view kRight = "\x1b[C";
inline constexpr std::string_view kLeft = "\x1b[D";
inline constexpr std::string_view kShiftUp = "\x1b[1;2A";
inline constexpr std::string_view kShiftDown = "\x1b[1;2B";
inline constexpr std::string_view kHome = "\x1b[H";
inline constexpr std::string_view kEnd = "\x1b[F";
inline constexpr std::string_view kPgUp = "\x1b[5~";
inline constexpr std::string_view kPgDn = "\x1b[6~";
inline constexpr std::string_view kF1 = "\x1bOP";
inline constexpr std::string_view kF10 = "\x1b[21~";
inline constexpr std::string_view kCtrlC = "\x03";
inline std::string Alt(char letter) { return std::string("\x1b") + letter; }
}  // namespace keys

// Path of one of the suite's executables in the build tree.
std::string ProgramPath(std::string_view name);

class TerminalRun {
 public:
  TerminalRun(const std::string& program, const std::vector<std::string>& arguments, TerminalOptions options = {});
  ~TerminalRun();
  TerminalRun(const TerminalRun&) = delete;
  TerminalRun& operator=(const TerminalRun&) = delete;

  void Send(std::string_view bytes);
  void Signal(int signal_number);
  // Resizes the terminal, as a user dragging the window does (SIGWINCH).
  void Resize(uint16_t columns, uint16_t rows);

  // Reads the program's output until `text` shows on the screen; false when
  // it does not within the timeout or the program ended without it.
  bool WaitForText(std::string_view text, int timeout_ms = 10000);
  // Reads output until `condition` holds; false when it does not within the timeout.
  bool WaitUntil(const std::function<bool()>& condition, int timeout_ms = 10000);
  // Waits for the program to end; its exit code, or 128 + the signal that ended it.
  int WaitForExit(int timeout_ms = 10000);

  // Screen text, UTF-8: one row (trailing blanks kept), or all rows joined
  // by newlines with trailing blanks removed.
  std::string Row(int row) const;
  std::string Text() const;
  // The PC text attribute that the cell's colours stand for (SGR 16-colour
  // palette back to the attribute byte; blink or a bright background sets bit 7).
  uint8_t Attribute(int column, int row) const;
  // Same, ignoring the blink and background: the foreground colour 0-15.
  uint8_t Foreground(int column, int row) const { return Attribute(column, row) & 0x0F; }
  bool Underlined(int column, int row) const;
  bool Bold(int column, int row) const;
  bool Reversed(int column, int row) const;

  // Every byte that the terminal received from the program so far.
  const std::string& Output() const { return output_; }

  bool AlternateScreen() const { return props_.alternate_screen; }
  bool CursorVisible() const { return props_.cursor_visible; }
  int CursorShape() const { return props_.cursor_shape; }  // libvterm's: 1 block, 2 underline, 3 bar
  std::pair<int, int> CursorPosition() const;        // column, row (1-based)
  // Line discipline of the terminal now: echo and line editing on, as a shell expects.
  bool TerminalCooked() const;

 private:
  bool Pump(int timeout_ms);  // false once the program's side is closed
  void WriteBackReplies();

  std::unique_ptr<support::RunHome> home_;  // the program's HOME, for as long as it may run
  pid_t child_ = -1;
  int master_ = -1;
  bool closed_ = false;
  int exit_status_ = -1;
  std::string output_;
  VTerm* vterm_ = nullptr;
  VTermScreen* screen_ = nullptr;
  int rows_;
  int columns_;
  struct TerminalProps {
    bool alternate_screen = false;
    bool cursor_visible = true;
    int cursor_shape = 1;
  };
  TerminalProps props_;
  static int OnTermProp(int prop, void* value, void* props);
};

}  // namespace harness

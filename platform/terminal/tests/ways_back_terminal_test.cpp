// Every way back gives the terminal back as the tool found it, and a stop
// and a continue give the tool its terminal again: each tool runs under an
// interactive shell with job control, as a user runs it, and is ended or
// stopped by a signal; `stty -a` and the cursor shape are compared before
// and after.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/harness/terminal_run.h"

namespace {

namespace fs = std::filesystem;
using harness::ProgramPath;
using harness::TerminalOptions;
using harness::TerminalRun;
namespace keys = harness::keys;

// The process of the test's own descendants whose name is `name`, or -1.
pid_t DescendantNamed(const std::string& name) {
  std::map<pid_t, std::pair<pid_t, std::string>> processes;  // pid: parent, name
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string pid = entry.path().filename().string();
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    const size_t open = line.find('('), close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 2));
    char state;
    pid_t parent;
    rest >> state >> parent;
    processes[std::stoi(pid)] = {parent, line.substr(open + 1, close - open - 1)};
  }
  for (const auto& [pid, process] : processes) {
    if (process.second != name) continue;
    for (pid_t up = process.first; up > 1 && processes.count(up); up = processes[up].first) {
      if (up == getpid()) return pid;
    }
  }
  return -1;
}

pid_t WaitForDescendant(const std::string& name) {
  for (int tries = 0; tries < 500; ++tries) {
    if (const pid_t pid = DescendantNamed(name); pid > 0) return pid;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return -1;
}

std::string Slurp(const fs::path& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// An interactive bash in a scratch folder, as a user's terminal has one.
class Shell {
 public:
  Shell() : dir_(MakeDir()), run_("/bin/bash", {"--norc", "--noprofile", "-i"}, Options()) {
    Command("cd '" + dir_.string() + "'");
  }
  ~Shell() { fs::remove_all(dir_); }

  // Types `line` and waits until the shell ran it.
  bool Command(const std::string& line) {
    const std::string mark = "done-" + std::to_string(++commands_) + "\r\n";
    const size_t from = run_.Output().size();
    run_.Send(line + "; echo done-$((" + std::to_string(commands_) + "))\r");
    return run_.WaitUntil([&] { return run_.Output().find(mark, from) != std::string::npos; });
  }
  TerminalRun& Run() { return run_; }
  const fs::path& Dir() const { return dir_; }

 private:
  static fs::path MakeDir() {
    std::string pattern = (fs::temp_directory_path() / "vantorel-ways-back-XXXXXX").string();
    return ::mkdtemp(pattern.data());
  }
  static TerminalOptions Options() {
    return TerminalOptions{80, 25, {{"VANTOREL_MACHINE", "xt-cga"}, {"PS1", "$ "}, {"VANTOREL_SOUND", "off"}}};
  }

  fs::path dir_;
  TerminalRun run_;
  int commands_ = 0;
};

struct Tool {
  const char* name;
  std::string arguments;
  const char* shown;      // on the screen once it waits for keys ("" : wait a moment)
  std::string key;        // a key that it acts on,
  const char* answer;     // and what shows after it
  std::string end;        // the keys that end it
  int cursor_shape;       // while it waits (libvterm: 1 block, 2 underline)
  bool full_screen;       // else its lines stay among the shell's
};

const Tool kTools[] = {
    {"v-color", "", "00000111,07h,  7", std::string(keys::kRight), "00001000,08h,  8", "\x1b", 1, true},
    {"v-info", "", "EMS Free", "t", "Cursor up/down to change", "\x1b", 1, true},
    {"vancostnl", "", "AUB: \u2592\u2592\u2592\u2592\u2592", "1", "AUB: 1\u2592\u2592\u2592\u2592", "\x1b", 2, false},
    {"v-light", "flash", "", "", "", "\r", 1, false},
};

// Starts the tool from the shell, after noting the terminal's modes, and
// waits until it waits for keys; its process, or -1.
pid_t StartWaiting(Shell& shell, const Tool& tool) {
  if (!shell.Command("stty -a > before")) return -1;
  shell.Run().Send("'" + ProgramPath(tool.name) + "' " + tool.arguments + "\r");
  const pid_t pid = WaitForDescendant(tool.name);
  if (*tool.shown) {
    if (!shell.Run().WaitForText(tool.shown)) return -1;
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  return pid;
}

// Waits until the tool has ended, then compares the terminal's modes with
// those it found, and its cursor.
void ExpectTerminalAsBefore(Shell& shell, const Tool& tool) {
  for (int tries = 0; tries < 500 && DescendantNamed(tool.name) > 0; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(shell.Command("stty -a > after"));
  EXPECT_EQ(Slurp(shell.Dir() / "after"), Slurp(shell.Dir() / "before"));
  EXPECT_EQ(shell.Run().CursorShape(), 1);
  EXPECT_TRUE(shell.Run().CursorVisible());
  EXPECT_FALSE(shell.Run().AlternateScreen());
}

TEST(WaysBack, AnEndingSignalGivesTheTerminalBackAsItWas) {
  for (const Tool& tool : kTools) {
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
      SCOPED_TRACE(std::string(tool.name) + " " + tool.arguments + ", signal " + std::to_string(signal_number));
      Shell shell;
      const pid_t pid = StartWaiting(shell, tool);
      ASSERT_GT(pid, 0);
      kill(pid, signal_number);
      ExpectTerminalAsBefore(shell, tool);
    }
  }
}

// Ctrl-Z gives the terminal back while the tool is stopped; SIGSTOP gives
// it no chance, and the shell puts its own modes on the terminal. After fg
// the tool has its modes and its picture back and answers its keys.
TEST(WaysBack, AfterAStopAndFgTheToolHasItsTerminalBack) {
  for (const Tool& tool : kTools) {
    for (int signal_number : {SIGTSTP, SIGSTOP}) {
      SCOPED_TRACE(std::string(tool.name) + " " + tool.arguments + (signal_number == SIGTSTP ? ", Ctrl-Z" : ", SIGSTOP"));
      Shell shell;
      const pid_t pid = StartWaiting(shell, tool);
      ASSERT_GT(pid, 0);
      kill(pid, signal_number);
      ASSERT_TRUE(shell.Run().WaitForText("Stopped"));
      if (signal_number == SIGTSTP) {
        EXPECT_EQ(shell.Run().CursorShape(), 1);
        EXPECT_FALSE(shell.Run().AlternateScreen());
        EXPECT_TRUE(shell.Run().CursorVisible());
      }
      ASSERT_TRUE(shell.Command("stty -a > stopped")) << shell.Run().Text();
      EXPECT_EQ(Slurp(shell.Dir() / "stopped"), Slurp(shell.Dir() / "before"));
      shell.Run().Send("fg\r");
      if (*tool.shown) {
        // A picture is drawn again, the shell's lines gone from it; a line
        // dialogue writes its question again on the cursor's line.
        EXPECT_TRUE(shell.Run().WaitUntil([&] {
          const std::string text = shell.Run().Text();
          if (!tool.full_screen) {
            return shell.Run().Row(shell.Run().CursorPosition().second).find(tool.shown) != std::string::npos;
          }
          return text.find(tool.shown) != std::string::npos && text.find("Stopped") == std::string::npos;
        })) << shell.Run().Text();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(shell.Run().CursorShape(), tool.cursor_shape);
        shell.Run().Send(tool.key);
        EXPECT_TRUE(shell.Run().WaitForText(tool.answer)) << shell.Run().Text();
        EXPECT_EQ(shell.Run().Text().find("^["), std::string::npos) << "no key echoed: " << shell.Run().Text();
        if (std::string_view(tool.name) == "v-info") shell.Run().Send("\x1b");  // ends the sound test
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
      shell.Run().Send(tool.end);
      ExpectTerminalAsBefore(shell, tool);
    }
  }
}

}  // namespace

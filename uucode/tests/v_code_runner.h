#pragma once
// Runs the real v-code executable (and peer tools) in a scratch directory
// and reads back what they wrote.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <pty.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace uucode::testing_support {

struct RunResult {
  std::string out;  // standard output, bytes as written
  int exit_code = -1;
};

inline std::string Quoted(const std::string& word) {
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Runs `command` (a shell command line) in `dir`, standard error discarded.
inline RunResult RunShell(const std::filesystem::path& dir, const std::string& command) {
  const std::string line = "cd " + Quoted(dir.string()) + " && " + command + " 2>/dev/null";
  RunResult result;
  FILE* pipe = popen(line.c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[65536];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, n);
  const int status = pclose(pipe);
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

inline std::string VCodePath() { return std::string(VANTOREL_BIN_DIR) + "/v-code"; }

// Runs v-code with `args` in `dir`; output in UTF-8, never coloured.
inline RunResult RunVCode(const std::filesystem::path& dir, const std::vector<std::string>& args) {
  std::string command = "LC_ALL=C.UTF-8 NO_COLOR=1 " + Quoted(VCodePath());
  for (const auto& arg : args) command += " " + Quoted(arg);
  return RunShell(dir, command);
}

// Runs v-code with `args` in `dir` on a pseudo-terminal that passes its
// bytes through unchanged (no output processing): standard output as a
// terminal gets it, in UTF-8, never coloured; standard error discarded.
inline RunResult RunVCodeOnTerminal(const std::filesystem::path& dir, const std::vector<std::string>& args) {
  RunResult result;
  termios raw{};
  cfmakeraw(&raw);
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  const pid_t child = forkpty(&master, nullptr, &raw, &size);
  if (child < 0) return result;
  if (child == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    if (null < 0 || ::chdir(dir.c_str()) != 0) _exit(126);
    ::dup2(null, 2);
    setenv("LC_ALL", "C.UTF-8", 1);
    setenv("NO_COLOR", "1", 1);
    const std::string program = VCodePath();
    std::vector<char*> argv = {const_cast<char*>(program.c_str())};
    for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(master, buffer, sizeof buffer);
    if (n > 0) {
      result.out.append(buffer, static_cast<size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;  // EIO once the program's side is closed
    }
  }
  ::close(master);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string RandomBytes(size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (auto& b : bytes) b = static_cast<char>(random());
  return bytes;
}

// A fresh, empty directory per test, unique to this run (several builds'
// tests may run at once on one machine).
class ScratchDir : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string pattern = ::testing::TempDir() + "v_code_" + info->name() + "_XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { if (!HasFailure()) std::filesystem::remove_all(dir_); }

  // Names in the directory, sorted, "/" after subdirectories.
  std::vector<std::string> Listing(const std::filesystem::path& dir) const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      names.push_back(entry.path().filename().string() + (entry.is_directory() ? "/" : ""));
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  std::filesystem::path dir_;
};

}  // namespace uucode::testing_support

#pragma once
// Runs a shell command line the way a user types it and keeps what it
// wrote: standard output, standard error and the exit code.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace platform::testing {

struct ShellRun {
  int exit_code = -1;
  std::string out;
  std::string err;
};

inline std::string ReadFileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// 'text' for the shell, whatever it holds.
inline std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// `command` runs in `folder` with standard input from /dev/null.
inline ShellRun RunShell(const std::string& command, const std::string& folder) {
  char out_name[] = "/tmp/vantorel-run-out-XXXXXX";
  char err_name[] = "/tmp/vantorel-run-err-XXXXXX";
  const int out_fd = ::mkstemp(out_name);
  const int err_fd = ::mkstemp(err_name);
  ::close(out_fd);
  ::close(err_fd);
  const std::string line = "cd " + ShellQuoted(folder) + " && { " + command + "; } < /dev/null > " + out_name +
                           " 2> " + err_name;
  const int status = std::system(line.c_str());
  ShellRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFileText(out_name), ReadFileText(err_name)};
  ::unlink(out_name);
  ::unlink(err_name);
  return run;
}

// The text without carriage returns: lines compared whatever their line end.
inline std::string WithoutCr(std::string text) {
  std::erase(text, '\r');
  return text;
}

}  // namespace platform::testing

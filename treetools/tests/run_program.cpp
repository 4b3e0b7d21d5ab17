/*
 * Starts a program in a child process with standard input and output on pipes or on a
 * pseudo-terminal, and returns what it wrote with its exit status. Both ways of running meet in
 * Exec, which never returns to the child's caller, while the parent reads until the output ends
 * and only then waits. The text helpers work on the captured output. The worker count is shared by
 * the whole process and reaches each program through its environment.
 */
#include "treetools/tests/run_program.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace treetools::testing {

namespace {

std::string walk_workers = "4";

[[noreturn]] void Exec(const std::string& program, const std::vector<std::string>& args, const std::string& cwd) {
  // Failures leave by _exit, so the child runs none of the test process's exit handlers and
  // flushes none of its copied buffers. 126 means the working directory could not be entered, 127
  // that execv failed.
  if (chdir(cwd.c_str()) != 0) _exit(126);
  // ASCII, no colours: output that tests can compare.
  setenv("LC_ALL", "C", 1);
  setenv("NO_COLOR", "1", 1);
  setenv("VANTOREL_WALK_WORKERS", walk_workers.c_str(), 1);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execv(program.c_str(), argv.data());
  _exit(127);
}

std::string ReadAll(int fd) {
  std::string out;
  char buffer[4096];
  for (;;) {
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got > 0) {
      out.append(buffer, static_cast<size_t>(got));
    } else if (got < 0 && errno == EINTR) {
      continue;
    } else {
      return out;  // end of output, or EIO once the terminal's last user is gone
    }
  }
}

int WaitFor(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

void SetWalkWorkers(const std::string& count) { walk_workers = count; }

std::string NumberAfter(const std::string& output, const std::string& label) {
  size_t at = output.find(label);
  if (at == std::string::npos) return "";
  at += label.size();
  size_t end = at;
  while (end < output.size() && output[end] >= '0' && output[end] <= '9') ++end;
  return output.substr(at, end - at);
}

std::string WithoutSeconds(std::string output) {
  const std::string label = " directories in ";
  size_t at = output.find(label);
  if (at == std::string::npos) return output;
  at += label.size();
  // The empty label matches at 0, so this counts the digits at the very start: "12 seconds" gives
  // 2, and the text becomes "S seconds".
  size_t digits = NumberAfter(output.substr(at), "").size();
  std::string shown = output.substr(0, at);
  shown.push_back('S');
  shown.append(output, at + digits, std::string::npos);
  return shown;
}

std::string Utility(const std::string& name) {
  const char* dir = std::getenv("VANTOREL_BIN");
  return std::string(dir ? dir : VANTOREL_BIN_DIR) + "/" + name;
}

RunResult RunProgram(const std::string& program, const std::vector<std::string>& args, const std::string& input,
                     const std::string& cwd, RunAs who) {
  int in[2], out[2];
  if (pipe(in) != 0 || pipe(out) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    close(in[0]);
    // The child must drop its own copy of the write end; while it held one, reading standard input
    // would never come to an end.
    close(in[1]);
    close(out[0]);
    close(out[1]);
    // The group goes first, because after setuid the process may no longer change it.
    if (who == RunAs::Nobody && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(125);
    Exec(program, args, cwd);
  }
  close(in[0]);
  close(out[1]);
  // The inputs are small: they fit in the pipe before the program reads.
  (void)!write(in[1], input.data(), input.size());
  close(in[1]);
  RunResult result;
  // Reading comes before waiting: a program that fills the pipe blocks until someone reads, and
  // would never exit.
  result.output = ReadAll(out[0]);
  close(out[0]);
  result.exit_code = WaitFor(pid);
  return result;
}

RunResult RunOnTerminal(const std::string& program, const std::vector<std::string>& args,
                        const std::string& typed_ahead, const std::string& cwd) {
  // The child holds off its exec until the keys are on the terminal, so even
  // on a loaded machine the program never starts before they are typed.
  int typed[2];
  if (pipe(typed) != 0) return {};
  int master = -1;
  pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  if (pid == 0) {
    // The read below returns at end of file, once the last write end is closed, so the child's own
    // copy has to go first.
    close(typed[1]);
    char ignored;
    while (read(typed[0], &ignored, 1) < 0 && errno == EINTR) {
    }
    close(typed[0]);
    Exec(program, args, cwd);
  }
  close(typed[0]);
  if (pid < 0) {
    close(typed[1]);
    return {};
  }
  // Typed before the program switches the terminal: the line discipline
  // holds the bytes until the program reads them.
  (void)!write(master, typed_ahead.data(), typed_ahead.size());
  close(typed[1]);
  RunResult result;
  result.output = ReadAll(master);
  close(master);
  result.exit_code = WaitFor(pid);
  return result;
}

const std::vector<ShownName>& NamesFromOutside() {
  // Some literals are split because a hex escape takes every hex digit after it: \x9b followed
  // directly by 31m would swallow the 31.
  static const std::vector<ShownName> names = {
      // on disk                         shown
      {"esc\x1b[2J\x1b]0;t\x07",            "esc←[2J←]0;t•"},
      {"cr\rbs\b",                         "cr♪bs◘"},
      {"c1\x9b" "31m",                     "c1¢31m"},
      {"c1\xc2\x9b" "31m",                 "c1┬¢31m"},
      {"caf\xe9",                          "cafΘ"},
      {"caf\xc3\xa9",                      "café"},
      {"\xc5\x82\xc3\xb3" "d\xc5\xba",      "łódź"},
      {"\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82", "Привет"},
  };
  return names;
}

int FirstControlByte(const std::string& output) {
  for (size_t i = 0; i < output.size(); ++i) {
    const auto b = static_cast<unsigned char>(output[i]);
    // A C1 control in UTF-8 is C2 followed by 80h to 9Fh: C2 9B is reported as 155, while a 9B
    // after another byte passes.
    const bool c1 = i > 0 && static_cast<unsigned char>(output[i - 1]) == 0xC2 && b >= 0x80 && b <= 0x9F;
    if ((b < 0x20 && b != '\n') || b == 0x7F || c1) return b;
  }
  return -1;
}

}  // namespace treetools::testing

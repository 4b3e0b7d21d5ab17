#pragma once
// Runs a utility as a user would: with its own working directory, standard
// input from a text or a pseudo-terminal, and its standard output and error
// captured. For command-line tests of the real executables.
//
//   auto run = support::RunProgram(support::Utility("dt"), {"/tmp"}, "", "/");
//   EXPECT_EQ(run.exit_code, 0);
//
// A run as user nobody gets a copy of the executable in a fresh folder that
// every user can enter, so it works from a checkout that other users cannot
// reach (a clone under /root, a mktemp -d folder). A run that cannot be
// arranged says why in `not_run`; a test skips with that message.

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace support {

struct RunResult {
  std::string output;  // standard output
  std::string errors;  // standard error (of RunProgram; a terminal run has one stream)
  int exit_code = -1;  // or 128 + the signal that ended it
  std::string not_run;  // why the program was not run, when it was not
};

enum class RunAs { Caller, Nobody };

struct RunOptions {
  RunAs who = RunAs::Caller;
  // Set in the program's environment, after LC_ALL=C and NO_COLOR=1.
  std::vector<std::pair<std::string, std::string>> environment;
  bool colour = false;  // NO_COLOR left out
  // A terminal run types Ctrl-C once this text has come out.
  std::string interrupt_after;
};

// Standard input is `input` (then end of input); output and errors through pipes.
RunResult RunProgram(const std::string& program, const std::vector<std::string>& args, const std::string& input,
                     const std::string& cwd, const RunOptions& options = {});

// Standard input and output on a pseudo-terminal; `typed_ahead` is waiting
// on the terminal before the program starts.
RunResult RunOnTerminal(const std::string& program, const std::vector<std::string>& args,
                        const std::string& typed_ahead, const std::string& cwd, const RunOptions& options = {});

// Path of a built utility (VANTOREL_BIN, else the build's bin folder).
std::string Utility(const std::string& name);

}  // namespace support

// ---------------------------------------------------------------------------
// Header-only like the other fixtures here, so that the tests of every
// folder can use it; a test that runs on a terminal links util (forkpty).

namespace support {

namespace run_program_detail {

inline constexpr uid_t kNobody = 65534;
inline constexpr gid_t kNoGroup = 65534;

// Copies of executables for runs as nobody, each in a folder of its own
// that every user can enter; removed when the tests end.
class ReachableCopies {
 public:
  ~ReachableCopies() {
    std::error_code ignored;
    for (const auto& [program, copy] : copies_) {
      std::filesystem::remove_all(std::filesystem::path(copy).parent_path(), ignored);
    }
  }

  // The copy of `program`, made on first use; "" with `why` set when it cannot be made.
  std::string CopyOf(const std::string& program, std::string* why) {
    if (auto found = copies_.find(program); found != copies_.end()) return found->second;
    char folder[] = "/tmp/vantorel-run-XXXXXX";
    if (!mkdtemp(folder)) {
      *why = std::string("cannot make a folder in /tmp: ") + std::strerror(errno);
      return "";
    }
    chmod(folder, 0755);
    const std::string copy = std::string(folder) + "/" + std::filesystem::path(program).filename().string();
    std::error_code error;
    std::filesystem::copy_file(program, copy, error);
    if (error || chmod(copy.c_str(), 0755) != 0) {
      *why = "cannot copy " + program + " to " + folder + ": " + error.message();
      std::filesystem::remove_all(folder, error);
      return "";
    }
    copies_[program] = copy;
    return copy;
  }

 private:
  std::map<std::string, std::string> copies_;
};

inline ReachableCopies& Copies() {
  static ReachableCopies copies;
  return copies;
}

// The program to run and whether it can be run so; sets `why` when not.
inline std::string Runnable(const std::string& program, const RunOptions& options, std::string* why) {
  if (options.who == RunAs::Caller) return program;
  if (geteuid() != 0) {
    *why = "running as user nobody needs root";
    return "";
  }
  return Copies().CopyOf(program, why);
}

// Changes to a directory whose path may be longer than the system's limit:
// in pieces well within it.
inline bool ChangeDirectory(const std::string& path) {
  if (path.size() < 2048) return chdir(path.c_str()) == 0;
  size_t start = 0;
  if (path.front() == '/') {
    if (chdir("/") != 0) return false;
    start = 1;
  }
  while (start < path.size()) {
    size_t end = path.find('/', start);
    for (size_t next; end != std::string::npos && (next = path.find('/', end + 1)) != std::string::npos &&
                      next - start < 2048;) {
      end = next;
    }
    if (end == std::string::npos || path.size() - start < 2048) end = path.size();
    if (chdir(path.substr(start, end - start).c_str()) != 0) return false;
    start = end + 1;
  }
  return true;
}

[[noreturn]] inline void Exec(const std::string& program, const std::vector<std::string>& args, const std::string& cwd,
                       const RunOptions& options) {
  if (options.who == RunAs::Nobody &&
      (setgroups(0, nullptr) != 0 || setgid(kNoGroup) != 0 || setuid(kNobody) != 0)) {
    _exit(125);
  }
  if (!ChangeDirectory(cwd)) _exit(126);
  // Code page 437 bytes as they are, no colours: output that tests can compare.
  setenv("LC_ALL", "C", 1);
  if (options.colour) {
    unsetenv("NO_COLOR");
  } else {
    setenv("NO_COLOR", "1", 1);
  }
  for (const auto& [name, value] : options.environment) setenv(name.c_str(), value.c_str(), 1);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execv(program.c_str(), argv.data());
  _exit(127);
}

// Reads `fds` (output, then errors) until each is at its end; when
// `interrupt_after` shows in the first, types Ctrl-C on `terminal`.
inline void ReadAll(std::vector<int> fds, std::vector<std::string*> into, int terminal = -1,
             const std::string& interrupt_after = "") {
  bool interrupted = interrupt_after.empty();
  char buffer[4096];
  for (;;) {
    std::vector<pollfd> waiting;
    for (int fd : fds) {
      if (fd >= 0) waiting.push_back({fd, POLLIN, 0});
    }
    if (waiting.empty()) return;
    if (poll(waiting.data(), waiting.size(), -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    for (size_t i = 0; i < fds.size(); ++i) {
      if (fds[i] < 0) continue;
      ssize_t got = read(fds[i], buffer, sizeof buffer);
      if (got > 0) {
        into[i]->append(buffer, static_cast<size_t>(got));
      } else if (got < 0 && (errno == EINTR || errno == EAGAIN)) {
        continue;
      } else {
        fds[i] = -1;  // end of output, or EIO once the terminal's last user is gone
      }
    }
    if (!interrupted && into[0]->find(interrupt_after) != std::string::npos) {
      interrupted = true;
      (void)!write(terminal, "\x03", 1);
    }
  }
}

inline int WaitFor(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline void SetNonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

}  // namespace run_program_detail

inline std::string Utility(const std::string& name) {
  const char* dir = std::getenv("VANTOREL_BIN");
  return std::string(dir ? dir : VANTOREL_BIN_DIR) + "/" + name;
}

inline RunResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                            const std::string& input, const std::string& cwd, const RunOptions& options) {
  using namespace run_program_detail;
  RunResult result;
  const std::string runnable = Runnable(program, options, &result.not_run);
  if (runnable.empty()) return result;
  int in[2], out[2], err[2];
  if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) {
    result.not_run = std::string("no pipes: ") + std::strerror(errno);
    return result;
  }
  pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
    Exec(runnable, args, cwd, options);
  }
  close(in[0]);
  close(out[1]);
  close(err[1]);
  // The inputs are small: they fit in the pipe before the program reads.
  (void)!write(in[1], input.data(), input.size());
  close(in[1]);
  SetNonBlocking(out[0]);
  SetNonBlocking(err[0]);
  ReadAll({out[0], err[0]}, {&result.output, &result.errors});
  close(out[0]);
  close(err[0]);
  result.exit_code = WaitFor(pid);
  return result;
}

inline RunResult RunOnTerminal(const std::string& program, const std::vector<std::string>& args,
                               const std::string& typed_ahead, const std::string& cwd, const RunOptions& options) {
  using namespace run_program_detail;
  RunResult result;
  const std::string runnable = Runnable(program, options, &result.not_run);
  if (runnable.empty()) return result;
  // The child holds off its exec until the keys are on the terminal, so even
  // on a loaded machine the program never starts before they are typed.
  int typed[2];
  if (pipe(typed) != 0) {
    result.not_run = std::string("no pipe: ") + std::strerror(errno);
    return result;
  }
  int master = -1;
  pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  if (pid == 0) {
    close(typed[1]);
    char ignored;
    while (read(typed[0], &ignored, 1) < 0 && errno == EINTR) {
    }
    close(typed[0]);
    Exec(runnable, args, cwd, options);
  }
  close(typed[0]);
  if (pid < 0) {
    close(typed[1]);
    result.not_run = std::string("no pseudo-terminal: ") + std::strerror(errno);
    return result;
  }
  // Typed before the program switches the terminal: the line discipline
  // holds the bytes until the program reads them.
  (void)!write(master, typed_ahead.data(), typed_ahead.size());
  close(typed[1]);
  ReadAll({master}, {&result.output}, master, options.interrupt_after);
  close(master);
  result.exit_code = WaitFor(pid);
  return result;
}

}  // namespace support

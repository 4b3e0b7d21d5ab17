#include "tests/support/run_program.h"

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

namespace support {

namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

// Copies of executables for runs as nobody, each in a folder of its own
// that every user can enter; removed when the tests end.
class ReachableCopies {
 public:
  ~ReachableCopies() {
    std::error_code ignored;
    for (const auto& [program, copy] : copies_) std::filesystem::remove_all(std::filesystem::path(copy).parent_path(), ignored);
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

ReachableCopies& Copies() {
  static ReachableCopies copies;
  return copies;
}

// The program to run and whether it can be run so; sets `why` when not.
std::string Runnable(const std::string& program, const RunOptions& options, std::string* why) {
  if (options.who == RunAs::Caller) return program;
  if (geteuid() != 0) {
    *why = "running as user nobody needs root";
    return "";
  }
  return Copies().CopyOf(program, why);
}

// Changes to a directory whose path may be longer than the system's limit:
// in pieces well within it.
bool ChangeDirectory(const std::string& path) {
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

[[noreturn]] void Exec(const std::string& program, const std::vector<std::string>& args, const std::string& cwd,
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
void ReadAll(std::vector<int> fds, std::vector<std::string*> into, int terminal = -1,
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

int WaitFor(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void SetNonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

}  // namespace

std::string Utility(const std::string& name) {
  const char* dir = std::getenv("VANTOREL_BIN");
  return std::string(dir ? dir : VANTOREL_BIN_DIR) + "/" + name;
}

RunResult RunProgram(const std::string& program, const std::vector<std::string>& args, const std::string& input,
                     const std::string& cwd, const RunOptions& options) {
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

RunResult RunOnTerminal(const std::string& program, const std::vector<std::string>& args,
                        const std::string& typed_ahead, const std::string& cwd, const RunOptions& options) {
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

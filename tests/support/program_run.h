#pragma once
// The one way a test starts a program: the real executable, in its own
// working directory, with standard input from a text, a file or a
// pseudo-terminal, and what it writes captured.
//
//   auto run = support::RunProgram(support::Utility("dt"), {"/tmp"}, "", "/");
//   EXPECT_EQ(run.exit_code, 0);
//
// The program's environment is built here, never inherited, so nothing of
// the machine reaches it (installed data, the user's settings, a sound
// device, an X display):
//
//   PATH      /usr/sbin:/usr/bin:/sbin:/bin
//   LC_ALL    the run's locale, C unless it names another
//   NO_COLOR  1, unless the run shows colours
//   TERM      the one the run names; on a terminal xterm-256color unless it does
//   HOME      a scratch folder of the run's own, empty, removed after it;
//             XDG_DATA_HOME, XDG_CONFIG_HOME, XDG_CACHE_HOME, XDG_STATE_HOME,
//             XDG_DATA_DIRS and XDG_CONFIG_DIRS all lie inside it
//   VANTOREL_SOUND  off
//   ASAN_OPTIONS, UBSAN_OPTIONS, LSAN_OPTIONS, TSAN_OPTIONS
//             as the test has them: the settings of a sanitizer build's run
//
// then the run's own variables, each replacing a default of its name, and
// without the defaults it leaves out. No descriptor but the three standard
// streams is passed on.
//
// A run as user nobody gets a copy of the executable in a fresh folder that
// every user can enter, so it works from a checkout that other users cannot
// reach (a clone under /root, a mktemp -d folder). A run that cannot be
// arranged says why in `not_run`; a test skips with that message.
//
// Header-only like the other fixtures here, so that the tests of every
// folder can use it; a test that runs on a terminal links util (forkpty).

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace support {

struct RunResult {
  std::string output;  // standard output (a terminal run: everything the terminal got)
  std::string errors;  // standard error, when it has a stream of its own
  int exit_code = -1;  // or 128 + the signal that ended it; -2: still running at the timeout
  std::string not_run;  // why the program was not run, when it was not
};

enum class RunAs { Caller, Nobody };

struct RunOptions {
  RunAs who = RunAs::Caller;

  // The environment (see above).
  std::string locale = "C";  // LC_ALL; "" leaves it out
  bool colour = false;       // NO_COLOR left out
  std::string term;          // TERM; "" leaves it out off a terminal
  std::string home;          // HOME, with the XDG folders inside; "" a fresh one for the run
  // Set last, each replacing a default of the same name.
  std::vector<std::pair<std::string, std::string>> environment;
  std::vector<std::string> unset;  // defaults left out

  // Standard streams.
  std::string input_file;          // standard input from this file instead of the text
  bool input_stays_open = false;   // the input pipe is not closed after the text: no end of input
  std::string output_file;         // standard output to this file, read back unless it is not a regular file
  // A terminal run: standard error to a pipe of its own instead of the terminal.
  bool errors_apart = false;
  // A terminal run: no output processing (LF stays LF) and this size
  // (0 x 0 leaves the size unset, as a terminal that does not tell).
  bool raw_terminal = false;
  unsigned short columns = 0, rows = 0;
  // A terminal run types Ctrl-C once this text has come out.
  std::string interrupt_after;

  // Limits.
  rlim_t file_size_limit = RLIM_INFINITY;  // writes beyond it fail (EFBIG), as on a full disk
  int timeout_ms = 0;                      // the program is killed after it; 0: none
};

// Standard input is `input` (then end of input); output and errors through
// pipes. An empty `cwd` keeps the test's working directory.
RunResult RunProgram(const std::string& program, const std::vector<std::string>& args, const std::string& input,
                     const std::string& cwd, const RunOptions& options = {});

// Standard input and output on a pseudo-terminal; `typed_ahead` is waiting
// on the terminal before the program starts.
RunResult RunOnTerminal(const std::string& program, const std::vector<std::string>& args,
                        const std::string& typed_ahead, const std::string& cwd, const RunOptions& options = {});

// A shell command line (/bin/sh -c) run the same way, standard input from /dev/null.
RunResult RunShell(const std::string& command_line, const std::string& cwd, RunOptions options = {});

// 'text' for the shell, whatever it holds.
std::string ShellQuoted(const std::string& text);

// Path of a built utility (VANTOREL_BIN, else the build's bin folder).
std::string Utility(const std::string& name);

// The text without carriage returns: lines compared whatever their line end.
std::string WithoutCr(std::string text);

// For a harness that makes the child itself (the libvterm terminal): the
// run's home, the environment it gets, and the child's side of the start.
class RunHome {
 public:
  explicit RunHome(const RunOptions& options);
  ~RunHome();
  RunHome(const RunHome&) = delete;
  RunHome& operator=(const RunHome&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  bool own_ = false;
};

// "NAME=value" entries, in the order of the table above.
std::vector<std::string> RunEnvironment(const RunOptions& options, const std::string& home);

// In the child: the limits and user of `options`, the working directory
// (none when `cwd` is empty), then the program with exactly `environment`.
[[noreturn]] void ExecProgram(const std::string& program, const std::vector<std::string>& args,
                              const std::string& cwd, const std::vector<std::string>& environment,
                              const RunOptions& options);

}  // namespace support

// ---------------------------------------------------------------------------

namespace support {

namespace program_run_detail {

inline constexpr uid_t kNobody = 65534;
inline constexpr gid_t kNoGroup = 65534;

// A folder in /tmp that every user can enter; "" with `why` set when it cannot be made.
inline std::string ReachableFolder(const char* prefix, std::string* why) {
  std::string folder = std::string("/tmp/") + prefix + "-XXXXXX";
  if (!mkdtemp(folder.data())) {
    *why = std::string("cannot make a folder in /tmp: ") + std::strerror(errno);
    return "";
  }
  chmod(folder.c_str(), 0755);
  return folder;
}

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
    const std::string folder = ReachableFolder("vantorel-run", why);
    if (folder.empty()) return "";
    const std::string copy = folder + "/" + std::filesystem::path(program).filename().string();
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

}  // namespace program_run_detail

// A copy of `program` that user nobody can run, for a command line that
// names it (RunShell as RunAs::Nobody): the build may lie in a folder only
// its owner can enter. "" with `why` set when it cannot be made.
inline std::string ReachableCopy(const std::string& program, std::string* why) {
  return program_run_detail::Copies().CopyOf(program, why);
}

namespace program_run_detail {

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

using Clock = std::chrono::steady_clock;

// Reads `fds` (output, then errors) until each is at its end; when
// `interrupt_after` shows in the first, types Ctrl-C on `terminal`. Past
// `deadline` (when there is one) the child is killed; returns false then.
inline bool ReadAll(std::vector<int> fds, std::vector<std::string*> into, pid_t child, int timeout_ms,
                    int terminal = -1, const std::string& interrupt_after = "") {
  bool interrupted = interrupt_after.empty();
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  bool killed = false;
  char buffer[4096];
  for (;;) {
    std::vector<pollfd> waiting;
    for (int fd : fds) {
      if (fd >= 0) waiting.push_back({fd, POLLIN, 0});
    }
    if (waiting.empty()) return !killed;
    int wait_ms = -1;
    if (timeout_ms > 0 && !killed) {
      wait_ms = static_cast<int>(
          std::max<long long>(0, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count()));
    }
    const int ready = poll(waiting.data(), waiting.size(), wait_ms);
    if (ready < 0) {
      if (errno == EINTR) continue;
      return !killed;
    }
    if (ready == 0) {  // the deadline: what it wrote so far stays
      kill(child, SIGKILL);
      killed = true;
      continue;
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

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The output that went to `options.output_file`, when it is a file.
inline void ReadOutputFile(const RunOptions& options, RunResult* result) {
  struct stat st;
  if (!options.output_file.empty() && stat(options.output_file.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    result->output = ReadFile(options.output_file);
  }
}

// Puts `path` opened with `flags` on descriptor `fd`; false when it cannot be opened.
inline bool Redirect(int fd, const std::string& path, int flags) {
  const int opened = open(path.c_str(), flags, 0644);
  if (opened < 0) return false;
  if (opened != fd) {
    dup2(opened, fd);
    close(opened);
  }
  return true;
}

}  // namespace program_run_detail

inline RunHome::RunHome(const RunOptions& options) : path_(options.home) {
  if (!path_.empty()) return;
  std::string why;
  path_ = program_run_detail::ReachableFolder("vantorel-home", &why);  // nobody's runs may look inside too
  own_ = !path_.empty();
}

inline RunHome::~RunHome() {
  if (!own_) return;
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

inline std::vector<std::string> RunEnvironment(const RunOptions& options, const std::string& home) {
  std::vector<std::pair<std::string, std::string>> variables = {
      {"PATH", "/usr/sbin:/usr/bin:/sbin:/bin"},
      {"LC_ALL", options.locale},
      {"NO_COLOR", options.colour ? "" : "1"},
      {"TERM", options.term},
      {"HOME", home},
      {"XDG_DATA_HOME", home + "/.local/share"},
      {"XDG_CONFIG_HOME", home + "/.config"},
      {"XDG_CACHE_HOME", home + "/.cache"},
      {"XDG_STATE_HOME", home + "/.local/state"},
      // Folders that are not there: the system's data and settings are none.
      {"XDG_DATA_DIRS", home + "/system-data"},
      {"XDG_CONFIG_DIRS", home + "/system-config"},
      {"VANTOREL_SOUND", "off"},
  };
  for (const char* sanitizer : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "TSAN_OPTIONS"}) {
    if (const char* value = std::getenv(sanitizer)) variables.emplace_back(sanitizer, value);
  }
  std::erase_if(variables, [](const auto& variable) { return variable.second.empty(); });
  for (const auto& [name, value] : options.environment) {
    auto same = std::find_if(variables.begin(), variables.end(), [&](const auto& v) { return v.first == name; });
    if (same != variables.end()) {
      same->second = value;
    } else {
      variables.emplace_back(name, value);
    }
  }
  std::vector<std::string> entries;
  for (const auto& [name, value] : variables) {
    if (std::find(options.unset.begin(), options.unset.end(), name) == options.unset.end()) {
      entries.push_back(name + "=" + value);
    }
  }
  return entries;
}

inline void ExecProgram(const std::string& program, const std::vector<std::string>& args, const std::string& cwd,
                        const std::vector<std::string>& environment, const RunOptions& options) {
  using namespace program_run_detail;
  close_range(STDERR_FILENO + 1, ~0U, 0);
  if (options.file_size_limit != RLIM_INFINITY) {
    const rlimit limit = {options.file_size_limit, options.file_size_limit};
    setrlimit(RLIMIT_FSIZE, &limit);
    signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending the program
  }
  if (options.who == RunAs::Nobody &&
      (setgroups(0, nullptr) != 0 || setgid(kNoGroup) != 0 || setuid(kNobody) != 0)) {
    _exit(125);
  }
  if (!cwd.empty() && !ChangeDirectory(cwd)) _exit(126);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const auto& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  execve(program.c_str(), argv.data(), envp.data());
  _exit(127);
}

inline std::string Utility(const std::string& name) {
  const char* dir = std::getenv("VANTOREL_BIN");
  return std::string(dir ? dir : VANTOREL_BIN_DIR) + "/" + name;
}

inline std::string WithoutCr(std::string text) {
  std::erase(text, '\r');
  return text;
}

inline std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

inline RunResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                            const std::string& input, const std::string& cwd, const RunOptions& options) {
  using namespace program_run_detail;
  RunResult result;
  const std::string runnable = Runnable(program, options, &result.not_run);
  if (runnable.empty()) return result;
  const RunHome home(options);
  const std::vector<std::string> environment = RunEnvironment(options, home.Path());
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
    if (!options.input_file.empty() && !Redirect(STDIN_FILENO, options.input_file, O_RDONLY)) _exit(126);
    if (!options.output_file.empty() &&
        !Redirect(STDOUT_FILENO, options.output_file, O_WRONLY | O_CREAT | O_TRUNC)) {
      _exit(126);
    }
    ExecProgram(runnable, args, cwd, environment, options);
  }
  close(in[0]);
  close(out[1]);
  close(err[1]);
  // The inputs are small: they fit in the pipe before the program reads.
  (void)!write(in[1], input.data(), input.size());
  if (!options.input_stays_open) close(in[1]);
  SetNonBlocking(out[0]);
  SetNonBlocking(err[0]);
  const bool ended = ReadAll({out[0], err[0]}, {&result.output, &result.errors}, pid, options.timeout_ms);
  close(out[0]);
  close(err[0]);
  result.exit_code = WaitFor(pid);
  if (!ended) result.exit_code = -2;
  if (options.input_stays_open) close(in[1]);
  ReadOutputFile(options, &result);
  return result;
}

inline RunResult RunOnTerminal(const std::string& program, const std::vector<std::string>& args,
                               const std::string& typed_ahead, const std::string& cwd, const RunOptions& options) {
  using namespace program_run_detail;
  RunResult result;
  const std::string runnable = Runnable(program, options, &result.not_run);
  if (runnable.empty()) return result;
  RunOptions on_terminal = options;
  if (on_terminal.term.empty()) on_terminal.term = "xterm-256color";
  const RunHome home(options);
  const std::vector<std::string> environment = RunEnvironment(on_terminal, home.Path());
  // The child holds off its exec until the keys are on the terminal, so even
  // on a loaded machine the program never starts before they are typed.
  int typed[2], err[2] = {-1, -1};
  if (pipe(typed) != 0 || (options.errors_apart && pipe(err) != 0)) {
    result.not_run = std::string("no pipe: ") + std::strerror(errno);
    return result;
  }
  termios raw{};
  cfmakeraw(&raw);
  winsize size{};
  size.ws_row = options.rows;
  size.ws_col = options.columns;
  int master = -1;
  pid_t pid = forkpty(&master, nullptr, options.raw_terminal ? &raw : nullptr,
                      options.columns > 0 && options.rows > 0 ? &size : nullptr);
  if (pid == 0) {
    close(typed[1]);
    char ignored;
    while (read(typed[0], &ignored, 1) < 0 && errno == EINTR) {
    }
    close(typed[0]);
    if (options.errors_apart) {
      dup2(err[1], STDERR_FILENO);
      close(err[0]);
      close(err[1]);
    }
    ExecProgram(runnable, args, cwd, environment, on_terminal);
  }
  close(typed[0]);
  if (options.errors_apart) close(err[1]);
  if (pid < 0) {
    close(typed[1]);
    if (options.errors_apart) close(err[0]);
    result.not_run = std::string("no pseudo-terminal: ") + std::strerror(errno);
    return result;
  }
  // Typed before the program switches the terminal: the line discipline
  // holds the bytes until the program reads them.
  (void)!write(master, typed_ahead.data(), typed_ahead.size());
  close(typed[1]);
  std::vector<int> fds = {master};
  std::vector<std::string*> into = {&result.output};
  if (options.errors_apart) {
    SetNonBlocking(err[0]);
    fds.push_back(err[0]);
    into.push_back(&result.errors);
  }
  const bool ended = ReadAll(fds, into, pid, options.timeout_ms, master, options.interrupt_after);
  close(master);
  if (options.errors_apart) close(err[0]);
  result.exit_code = WaitFor(pid);
  if (!ended) result.exit_code = -2;
  return result;
}

inline RunResult RunShell(const std::string& command_line, const std::string& cwd, RunOptions options) {
  if (options.input_file.empty()) options.input_file = "/dev/null";
  return RunProgram("/bin/sh", {"-c", command_line}, "", cwd, options);
}

}  // namespace support

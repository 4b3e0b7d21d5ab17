#pragma once
// Shell command lines run as a reader of the pages runs them: in a scratch
// folder of their own, the nine utilities on PATH (before the system's),
// HOME inside the scratch folder and kept from one command to the next,
// the sound written to a file there (so an effect takes no time), through
// tests/support/program_run.h, on pipes or on a terminal.

#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "cmake/tests/utilities.h"
#include "tests/harness/terminal_run.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_tree.h"

namespace documented {

// How one command line runs.
struct RunWay {
  std::string before;        // commands run first, as the caller, without the limit
  bool terminal = false;     // on an emulated 80x25 terminal, standard error on it too
  std::vector<std::string> keys;  // on the terminal: typed one by one, each once the screen has settled
  std::string input;         // off the terminal: standard input; on it without keys: typed before it starts
  bool as_nobody = false;    // as user nobody (needs root; the scratch folder is opened to it)
  rlim_t file_size_limit = RLIM_INFINITY;
};

// Keys as an xterm sends them.
inline constexpr const char* kEsc = "\x1b";
inline constexpr const char* kRight = "\x1b[C";
inline constexpr const char* kDown = "\x1b[B";
inline constexpr const char* kEnter = "\r";

// The ways of the tables, by what differs from a plain run on pipes.
inline RunWay OnTerminal(std::vector<std::string> keys) {
  RunWay way;
  way.terminal = true;
  way.keys = std::move(keys);
  return way;
}

// On a terminal where `keys` were typed before the program started.
inline RunWay TypedAhead(const char* keys) {
  RunWay way;
  way.terminal = true;
  way.input = keys;
  return way;
}

inline RunWay Answering(const char* input) {
  RunWay way;
  way.input = input;
  return way;
}

// A disk that is full past `bytes`, after `before` has made the files.
inline RunWay DiskOf(rlim_t bytes, const char* before) {
  RunWay way;
  way.before = before;
  way.file_size_limit = bytes;
  return way;
}

inline RunWay AsNobody(const char* before) {
  RunWay way;
  way.before = before;
  way.as_nobody = true;
  return way;
}

// Programs that the examples call for a person at a keyboard, and what they
// stand in for (they are found before the system's).
struct StandIn {
  const char* name;
  const char* script;  // /bin/sh
};
// name    script
inline constexpr StandIn kStandIns[] = {
    {"vi",   "exit 0  # the reader leaves the file as it was"},
    {"make", "exit 0  # a build that succeeds"},
};

std::string ShownText(const std::string& bytes);

// A folder where examples run.
class Scratch {
 public:
  Scratch() {
    tree_.Dir("home");
    tree_.Dir("tmp");
    tree_.Dir(".stand-ins");
    for (const StandIn& stand_in : kStandIns) {
      std::ofstream(tree_.Path(".stand-ins/") + stand_in.name) << "#!/bin/sh\n" << stand_in.script << "\n";
      std::filesystem::permissions(tree_.Path(".stand-ins/") + stand_in.name, std::filesystem::perms(0755));
    }
  }
  const std::string& Root() const { return tree_.Root(); }
  std::string Path(const std::string& relative) const { return tree_.Path(relative); }

  // The command line as typed on the page, with the page's /tmp folder and
  // the build's program folder (build/release/bin) made this one's. The
  // /tmp folder goes first: the build itself may lie under /tmp.
  std::string Localised(std::string command) const {
    for (auto [from, to] : {std::pair<std::string, std::string>{"/tmp/", Path("tmp/")},
                            std::pair<std::string, std::string>{"build/release/bin/", support::Utility("")}}) {
      for (size_t at = command.find(from); at != std::string::npos; at = command.find(from, at + to.size())) {
        command.replace(at, from.size(), to);
      }
    }
    return command;
  }

  support::RunResult Run(const std::string& command, const RunWay& way = {}) const {
    support::RunOptions options;
    options.home = Path("home");
    options.timeout_ms = 30000;
    options.file_size_limit = way.file_size_limit;
    const std::vector<std::pair<std::string, std::string>> environment = {
        {"PATH", Path(".stand-ins") + ":" + support::Utility("") + ":/usr/sbin:/usr/bin:/sbin:/bin"},
        {"TMPDIR", Path("tmp")},
        {"VANTOREL_SOUND", "wav:" + Path(".speaker.wav")},
        {"SAMPLE", VANTOREL_SOURCE_DIR "/data/VANTOREL.CFG"},
        {"DATA", VANTOREL_SOURCE_DIR "/data"},
        {"HOME", Path("home")},
        {"XDG_DATA_HOME", Path("home/.local/share")},
    };
    options.environment = environment;
    if (!way.before.empty()) {
      support::RunOptions caller = options;
      caller.file_size_limit = RLIM_INFINITY;
      const support::RunResult before = support::RunShell(Localised(way.before), Root(), caller);
      if (before.exit_code != 0) return {"", before.errors, before.exit_code, "cannot prepare: " + way.before};
    }
    if (way.as_nobody) {
      options.who = support::RunAs::Nobody;
      for (const char* opened : {"", "home", "tmp", ".stand-ins"}) {
        std::filesystem::permissions(Path(opened), std::filesystem::perms(0777));
      }
      // The build's folder may be closed to that user (a checkout in a
      // private folder): the shell finds copies that it can reach.
      std::string path = Path(".stand-ins");
      for (const char* utility : packaging::testing::kUtilities) {
        std::string why;
        const std::string copy = support::program_run_detail::Runnable(support::Utility(utility), options, &why);
        if (copy.empty()) return {"", "", -1, why};
        path += ":" + std::filesystem::path(copy).parent_path().string();
      }
      options.environment.front().second = path + ":/usr/sbin:/usr/bin:/sbin:/bin";
    }
    const std::string line = Localised(command);
    if (way.terminal && !way.keys.empty()) return OnTerminal(line, way.keys, environment);
    if (way.terminal) {
      options.columns = 80;
      options.rows = 25;
      support::RunResult run = support::RunOnTerminal("/bin/sh", {"-c", line}, way.input, Root(), options);
      run.output = ShownText(run.output);
      return run;
    }
    return support::RunProgram("/bin/sh", {"-c", line}, way.input, Root(), options);
  }

 private:
  // The screens it showed before each key and at its end, then all the
  // text that it wrote.
  support::RunResult OnTerminal(const std::string& line, const std::vector<std::string>& keys,
                                const std::vector<std::pair<std::string, std::string>>& environment) const {
    harness::TerminalRun run("/bin/sh", {"-c", "cd " + support::ShellQuoted(Root()) + " && " + line},
                             {80, 25, environment});
    support::RunResult result;
    for (const std::string& key : keys) {
      run.WaitUntil([] { return false; }, 300);
      result.output += run.Text() + "\n";
      run.Send(key);
    }
    result.exit_code = run.WaitForExit(30000);
    result.output += run.Text() + "\n" + ShownText(run.Output());
    return result;
  }

  platform::testing::TempTree tree_;
};

// Terminal output as the text it shows: colour changes dropped, a blank
// for every other control sequence (a cursor move), line ends as LF.
inline std::string ShownText(const std::string& bytes) {
  std::string text;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\x1b' && i + 1 < bytes.size()) {
      const char kind = bytes[++i];
      char final_byte = kind;
      if (kind == '[') {  // CSI: parameters, then a final byte
        while (i + 1 < bytes.size() && !(bytes[i + 1] >= 0x40 && bytes[i + 1] <= 0x7e)) ++i;
        final_byte = bytes[++i];
      } else if (kind == ']') {  // OSC: up to BEL or ESC backslash
        while (i + 1 < bytes.size() && bytes[i + 1] != '\a' && bytes[i + 1] != '\x1b') ++i;
        ++i;
      }
      if (final_byte != 'm') text += ' ';
      continue;
    }
    if (c != '\r') text += c;
  }
  return text;
}

inline std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return support::WithoutCr({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
}

}  // namespace documented

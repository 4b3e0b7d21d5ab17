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

// Path of a built utility.
std::string Utility(const std::string& name);

}  // namespace support

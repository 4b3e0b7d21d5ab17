#pragma once
// Runs a utility as a user would: with its own working directory, standard
// input from a text or a pseudo-terminal, and its standard output captured.

#include <string>
#include <vector>

namespace treetools::testing {

struct RunResult {
  std::string output;
  int exit_code = -1;
};

enum class RunAs { Caller, Nobody };

// The walkers' worker threads (VANTOREL_WALK_WORKERS) in the programs run:
// a few by default, whatever the machine's load; "0" for none.
void SetWalkWorkers(const std::string& count);

// Standard input is `input` (then end of input); output through a pipe.
// RunAs::Nobody runs the program as user and group 65534 when the caller is
// root, so that permissions bind it.
RunResult RunProgram(const std::string& program, const std::vector<std::string>& args, const std::string& input,
                     const std::string& cwd, RunAs who = RunAs::Caller);

// Standard input and output on a pseudo-terminal; `typed_ahead` is waiting
// on the terminal before the program starts.
RunResult RunOnTerminal(const std::string& program, const std::vector<std::string>& args,
                        const std::string& typed_ahead, const std::string& cwd);

// The digits that follow `label` in `output` ("" when absent).
std::string NumberAfter(const std::string& output, const std::string& label);

// The output with the seconds of the summary replaced by "S".
std::string WithoutSeconds(std::string output);

// Path of a built utility.
std::string Utility(const std::string& name);

// Directory names from outside whose bytes must never reach the terminal
// raw (ESC, BEL, CR, C1 controls raw and in UTF-8, Latin-1), and names in
// UTF-8: each with the text that a UTF-8 locale shows for it.
struct ShownName {
  std::string on_disk;
  std::string shown;
};
const std::vector<ShownName>& NamesFromOutside();

// The first byte of `output` that a terminal would take as a control (any
// byte below 20h but LF, 7Fh, a C1 control as UTF-8); -1 when none.
int FirstControlByte(const std::string& output);

}  // namespace treetools::testing

#pragma once
// Command-line words as the utilities see them. A word whose characters
// all exist in code page 437 arrives as code page 437 text (so "ä" becomes
// byte 132 and upper-cases as a national letter); any other word arrives
// as its raw bytes, and only its ASCII letters may be upper-cased. Beside
// the text, every word keeps its bytes as given: a file name is those
// bytes, which is what the file system sees.
//
// Beside the DOS words that each utility reads itself (V-CFG's E and I,
// V-LIGHT's CAPS ON, a path), a utility has words that begin with "-"
// ("--json", "--export FILE"), declared in one table of its own. The rules
// are the same for every utility:
//
//   "--"         ends those words: every word after it is a name, even
//                "--help" (only the first "--" counts);
//   "-"          is a name (standard input or output, where a stream fits);
//   "-x"         any other word that begins with "-", is not in the table
//                and names no entry is an unknown option;
//   "--word V"   a declared word that takes a value gets the next word,
//                whatever it is ("--export -").
//
//   dt --export scan.json tree     words {tree}, --export = scan.json
//   dt -- -h                       words {-h}
//   dt -h                          unknown option -h (no entry "-h" there)

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct CommandWord {
  std::string text;
  bool is_cp437 = true;  // false: raw bytes that have no code page 437 form
  std::string bytes = {};  // the argument as given
};

CommandWord CommandWordFrom(std::string_view argument);

// The words after the program name; also records the program name for
// the platform's reports.
std::vector<CommandWord> CommandLineWords(int argc, const char* const* argv);

// One row of a utility's table of words that begin with "-".
struct OptionWord {
  std::string_view word;        // "--export", exactly so
  std::string_view value = {};  // what the next word is ("FILE"); empty: none
};

struct GivenOption {
  std::string_view word;             // as the table spells it
  std::optional<CommandWord> value;  // for a word that takes one
};

struct CommandLine {
  std::vector<CommandWord> words;     // the utility's own words and names, in order
  std::vector<GivenOption> options;   // the table's words that were given, in order

  bool Has(std::string_view option) const;
  // The value of the last `option` given; null when it was not given.
  const CommandWord* ValueOf(std::string_view option) const;
};

// Why a command line was refused: the word and what is wrong with it.
struct CommandLineFault {
  enum class Kind { UnknownOption, MissingValue };
  Kind kind;
  std::string word;           // as given
  std::string_view value;     // MissingValue: what the value is ("FILE")
};

struct ParsedCommandLine {
  CommandLine line;
  std::optional<CommandLineFault> fault;  // the first one, when there is one
};

// Whether a word names an entry, as the utility would find it.
using NamesEntry = std::function<bool(std::string_view word)>;
// The DOS name rules (dos_path.h): the entry exactly as given, else the
// only one of another case.
bool NamesEntryByDosRules(std::string_view word);

// The arguments after the program name, by the rules above.
ParsedCommandLine ParseCommandLine(std::span<const std::string_view> arguments, std::span<const OptionWord> options,
                                   const NamesEntry& names_entry = NamesEntryByDosRules);

}  // namespace platform

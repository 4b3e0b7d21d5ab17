/*
 * Checks how a command line is split into plain words, options with their values, and a fault,
 * using a small table in which --export takes a value and --sgr takes none. Parse runs the parser
 * against a fixed set of existing entries and flattens the result into an Outcome, which the table
 * test compares as a whole. The second test queries the parsed line itself through Has and
 * ValueOf.
 */
#include "platform/dos/command_line.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

namespace platform {
namespace {

// A utility's table: one word with a value, one without.
constexpr std::array<OptionWord, 2> kOptions = {{{"--export", "FILE"}, {"--sgr"}}};

// A parse result reduced to strings, so that one == covers words, options and fault together. An
// option without a value and one with an empty value look the same here.
struct Outcome {
  std::vector<std::string> words;                                 // as given
  std::vector<std::pair<std::string, std::string>> options;       // word, value ("" none)
  std::string fault;                                              // "unknown WORD", "missing WORD", "" none
  bool operator==(const Outcome&) const = default;
};

// GoogleTest finds this overload through the namespace of Outcome and prints both sides with it
// when a comparison fails, so it has to stay in that namespace.
void PrintTo(const Outcome& o, std::ostream* os) {
  *os << "words {";
  for (const auto& w : o.words) *os << '"' << w << "\" ";
  *os << "} options {";
  for (const auto& [w, v] : o.options) *os << w << '=' << v << ' ';
  *os << "} fault \"" << o.fault << '"';
}

// The entries that exist: "-h" is a folder of that name.
Outcome Parse(const std::vector<std::string_view>& arguments) {
  // Static, so the lambda below can use it without a capture; std::less<> lets contains take a
  // string_view without building a string.
  static const std::set<std::string, std::less<>> kEntries = {"-h", "tree"};
  const ParsedCommandLine parsed =
      ParseCommandLine(arguments, kOptions, [](std::string_view word) { return kEntries.contains(word); });
  Outcome o;
  for (const CommandWord& w : parsed.line.words) o.words.push_back(w.bytes);
  // The value pointer is null for an option that takes none, hence the test before reading its
  // bytes.
  for (const GivenOption& g : parsed.line.options) o.options.emplace_back(g.word, g.value ? g.value->bytes : "");
  if (parsed.fault) {
    o.fault = (parsed.fault->kind == CommandLineFault::Kind::UnknownOption ? "unknown " : "missing ") + parsed.fault->word;
  }
  return o;
}

// --export takes the next word whatever it looks like, so "--export --sgr" yields one option with
// the value --sgr. Only the first -- is dropped; a later one is a plain word. A fault does not
// stop the collection of words: "-x tree -y" still yields tree, and the fault names -x, the first
// of the two.
TEST(CommandLine, DashDashEndsTheOptionsAndAnUnknownOneIsRefused) {
  struct Case {
    std::vector<std::string_view> arguments;
    Outcome outcome;
  };
  // arguments                                    words                  options                       fault
  const Case cases[] = {
      {{"--export", "scan.json", "tree"},         {{"tree"},             {{"--export", "scan.json"}},  ""}},
      {{"tree", "--sgr", "--export", "-"},        {{"tree"},             {{"--sgr", ""}, {"--export", "-"}}, ""}},
      {{"--export", "--sgr"},                     {{},                   {{"--export", "--sgr"}},      ""}},
      {{"-"},                                     {{"-"},                {},                           ""}},
      {{"--", "--help", "--sgr", "--"},           {{"--help", "--sgr", "--"}, {},                      ""}},
      {{"E", "--", "-x"},                         {{"E", "-x"},          {},                           ""}},
      {{"-h"},                                    {{"-h"},               {},                           ""}},  // names an entry
      {{"-x", "tree", "-y"},                      {{"tree"},             {},                           "unknown -x"}},
      {{"--expo", "f"},                           {{"f"},                {},                           "unknown --expo"}},
      {{"--export=f"},                            {{},                   {},                           "unknown --export=f"}},
      {{"tree", "--export"},                      {{"tree"},             {},                           "missing --export"}},
      {{"/M", "caps", "7abc"},                    {{"/M", "caps", "7abc"}, {},                         ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(Parse(c.arguments), c.outcome) << ::testing::PrintToString(c.arguments);
}

// No entry exists for this parser call, so the words are judged by the table alone. A word that
// was not given has a null ValueOf.
TEST(CommandLine, TheLastValueOfAWordCounts) {
  const std::vector<std::string_view> arguments = {"--export", "a", "--export", "b"};
  const ParsedCommandLine parsed = ParseCommandLine(arguments, kOptions, [](std::string_view) { return false; });
  EXPECT_TRUE(parsed.line.Has("--export"));
  EXPECT_FALSE(parsed.line.Has("--sgr"));
  ASSERT_NE(parsed.line.ValueOf("--export"), nullptr);
  EXPECT_EQ(parsed.line.ValueOf("--export")->bytes, "b");
  EXPECT_EQ(parsed.line.ValueOf("--sgr"), nullptr);
}

}  // namespace
}  // namespace platform

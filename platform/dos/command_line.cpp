/*
 * Sorts a utility's arguments into its own words and its declared options. ParseCommandLine makes
 * one pass, converts names and values through CommandWordFrom, and records the first fault while
 * it goes on parsing; callers then query the result with Has and ValueOf.
 */
#include "platform/dos/command_line.h"

#include <algorithm>

#include "platform/dos/cp437.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/io_failure.h"

namespace platform {

namespace {

constexpr std::string_view kEndOfOptions = "--";

// The result points into the caller's table, which must outlive it.
const OptionWord* Declared(std::span<const OptionWord> options, std::string_view word) {
  const auto found =
      std::find_if(options.begin(), options.end(), [word](const OptionWord& o) { return o.word == word; });
  return found == options.end() ? nullptr : &*found;
}

}  // namespace

CommandWord CommandWordFrom(std::string_view argument) {
  if (auto cp437 = Utf8ToCp437(argument)) return {std::move(*cp437), true, std::string(argument)};
  return {std::string(argument), false, std::string(argument)};
}

std::vector<CommandWord> CommandLineWords(int argc, const char* const* argv) {
  std::vector<CommandWord> words;
  if (argc > 0 && argv[0]) SetProgramName(argv[0]);
  for (int i = 1; i < argc; ++i) words.push_back(CommandWordFrom(argv[i]));
  return words;
}

bool CommandLine::Has(std::string_view option) const {
  return std::any_of(options.begin(), options.end(), [option](const GivenOption& o) { return o.word == option; });
}

const CommandWord* CommandLine::ValueOf(std::string_view option) const {
  // Searched from the end so that a repeated option's last value wins.
  for (auto o = options.rbegin(); o != options.rend(); ++o) {
    if (o->word == option) return o->value ? &*o->value : nullptr;
  }
  return nullptr;
}

bool NamesEntryByDosRules(std::string_view word) { return ResolvePathDetailed(word).found; }

ParsedCommandLine ParseCommandLine(std::span<const std::string_view> arguments, std::span<const OptionWord> options,
                                   const NamesEntry& names_entry) {
  ParsedCommandLine parsed;
  bool options_ended = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view word = arguments[i];
    // The length test lets "-" and an empty word through as names.
    if (options_ended || word.size() < 2 || word.front() != '-') {
      parsed.line.words.push_back(CommandWordFrom(word));
      continue;
    }
    if (word == kEndOfOptions) {
      options_ended = true;
      continue;
    }
    if (const OptionWord* option = Declared(options, word)) {
      // The word is a view of the table's text, not of the argument.
      GivenOption given{option->word, std::nullopt};
      if (!option->value.empty()) {
        if (i + 1 == arguments.size()) {
          if (!parsed.fault) {
            parsed.fault = CommandLineFault{CommandLineFault::Kind::MissingValue, std::string(word), option->value};
          }
          continue;
        }
        // Taken unexamined, so even "--" serves as a value here.
        given.value = CommandWordFrom(arguments[++i]);
      }
      parsed.line.options.push_back(std::move(given));
      continue;
    }
    // Asked last: a declared option wins over an entry of the same name.
    if (names_entry(word)) {
      parsed.line.words.push_back(CommandWordFrom(word));
    } else if (!parsed.fault) {
      parsed.fault = CommandLineFault{CommandLineFault::Kind::UnknownOption, std::string(word), {}};
    }
  }
  return parsed;
}

}  // namespace platform

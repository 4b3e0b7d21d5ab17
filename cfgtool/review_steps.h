#pragma once
// What --check and --diff share: the configuration read as the export reads
// it and the text opened as the import opens it, each step with the
// messages that the export and the import show for it, and what became of
// each for the summary line. Nothing here writes a file.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cfgtool/config_record.h"
#include "cfgtool/import_lines.h"
#include "platform/dos/text_files.h"
#include "shared/command_words.h"

namespace cfgtool {

enum class ConfigVerdict {
  Taken,              // every check passed (a fingerprint warning does not stop)
  CannotOpen,
  CannotRead,
  OlderVersion,       // the size of an earlier version's file
  NotAConfiguration,  // a size no version has
  Encrypted,
  ChecksumWrong,
};

struct InspectedConfig {
  ConfigVerdict verdict = ConfigVerdict::CannotOpen;
  std::string version;  // of the file's size, when it has a known one
  ConfigRecord record;  // as loaded, when it could be read
};

// "Reading   : " and the name, then the size, load, fingerprint, encrypted
// flag and checksum in the export's order, each failure with its message.
InspectedConfig InspectConfig(const shared::FileArgument& name);

// The configuration's part of a summary line: "checksum right, version 1.5",
// "checksum wrong", "version 1.2", ...
std::string VerdictText(const InspectedConfig& config);

// The text as the import opens it: a regular file. When it cannot be:
// "Error opening: " and the name, the reason on standard error.
std::optional<platform::TextReader> OpenTextToInspect(const shared::FileArgument& name);

struct TextReview {
  bool read = true;        // false: the text could not be read to its end
  std::uint64_t refused = 0;
};

// Applies the whole text to `record` as the import does, showing each line
// that the import would refuse ("Error in Line N:" and the line as read);
// closes the text. A read failure shows "Error while reading".
TextReview ApplyTextShowingRefusals(platform::TextReader& text, ConfigRecord& record);

// "1 line refused", "3 lines refused".
std::string RefusedText(std::uint64_t refused);

// A message after an empty line, as a fatal stop shows it; the summary
// line that follows brings the empty line after it.
void ShowStopMessage(std::string_view message);

// "NAME: what became of it", without a line end; the name's bytes as they came.
void ShowSummaryPart(std::string_view name, std::string_view what);

}  // namespace cfgtool

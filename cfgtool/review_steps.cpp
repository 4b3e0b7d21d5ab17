/*
 * Loads and judges a configuration, applies a text to a record in memory, and words the results
 * for the console. InspectConfig shows what went wrong as it happens and returns a verdict, which
 * VerdictText later puts into words. A text is opened by OpenTextToInspect and then handed to
 * ApplyTextShowingRefusals, which closes it.
 */
#include "cfgtool/review_steps.h"

#include "cfgtool/config_container.h"
#include "cfgtool/import_text.h"
#include "cfgtool/shown_text.h"
#include "platform/dos/dos_files.h"
#include "platform/dos/io_failure.h"
#include "platform/terminal/console.h"

namespace cfgtool {

namespace {

// The record of such a result was never loaded; just the verdict and the version carry meaning.
InspectedConfig Refused(ConfigVerdict verdict, std::string version = {}) {
  InspectedConfig config;
  config.verdict = verdict;
  config.version = std::move(version);
  return config;
}

// The screen shows the name upper-cased; standard error as it was typed.
void ShowOpeningError(const shared::FileArgument& name) {
  platform::ConsoleWriteLine("");
  platform::ConsoleWriteNamedLine("Error opening: ", name.shown);
  platform::ReportFailureReason(name.path);
}

}  // namespace

void ShowStopMessage(std::string_view message) {
  platform::ConsoleWriteLine("");
  platform::ConsoleWriteLine(message);
}

InspectedConfig InspectConfig(const shared::FileArgument& name) {
  platform::ConsoleWriteNamedLine("Reading   : ", name.shown);
  std::string version;
  // The size is judged before anything is loaded, so a file of an older version is refused without
  // being read. When no size is found, LoadConfig still tries the file and its failure decides the
  // verdict.
  if (const std::optional<uint64_t> size = FoundConfigSize(name.path)) {
    if (const std::optional<std::string_view> of_size = VersionOfSize(*size)) version = *of_size;
    if (const std::optional<std::string> message = VersionMessageForSize(*size)) {
      ShowStopMessage(*message);
      // A size that belongs to a known version means an older configuration; one that matches no
      // version means no configuration at all.
      return Refused(version.empty() ? ConfigVerdict::NotAConfiguration : ConfigVerdict::OlderVersion, version);
    }
  }
  InspectedConfig config;
  uint16_t close_error = platform::dos_error::kNone;
  ConfigFile file;
  switch (LoadConfig(name.path, config.record, &close_error, &file)) {
    case LoadResult::OpenFailed:
      ShowOpeningError(name);
      return Refused(ConfigVerdict::CannotOpen);
    case LoadResult::ReadFailed:
      ShowStopMessage("Error while reading");
      return Refused(ConfigVerdict::CannotRead);
    case LoadResult::Loaded:
      break;
  }
  const Verification verification = VerifyConfig(config.record);
  // A fingerprint mismatch warns but leaves the verdict alone; a fatal finding is what changes it.
  if (verification.fingerprint_mismatch) platform::ConsoleWriteLine(kFingerprintWarning);
  config.version = version;
  config.verdict = ConfigVerdict::Taken;
  if (verification.fatal) {
    ShowStopMessage(*verification.fatal);
    // The finding is told apart by its message text, and one other than the encrypted message
    // counts as a wrong checksum. The loaded record is returned even then, so callers must look at
    // the verdict before using it.
    config.verdict = *verification.fatal == kEncryptedMessage ? ConfigVerdict::Encrypted : ConfigVerdict::ChecksumWrong;
  }
  return config;
}

std::string VerdictText(const InspectedConfig& config) {
  switch (config.verdict) {
    case ConfigVerdict::Taken:
      return "checksum right, version " + config.version;
    case ConfigVerdict::CannotOpen:
      return "cannot be opened";
    case ConfigVerdict::CannotRead:
      return "cannot be read";
    case ConfigVerdict::OlderVersion:
      return "version " + config.version;
    case ConfigVerdict::NotAConfiguration:
      return "not a configuration";
    case ConfigVerdict::Encrypted:
      return "encrypted";
    case ConfigVerdict::ChecksumWrong:
      return "checksum wrong";
  }
  return {};
}

std::optional<platform::TextReader> OpenTextToInspect(const shared::FileArgument& name) {
  uint16_t error = platform::dos_error::kNone;
  platform::DosFile file = platform::DosFile::OpenRegular(name.path, &error);
  if (!file.IsOpen()) {
    ShowOpeningError(name);
    return std::nullopt;
  }
  platform::TextReader reader = platform::TextReader::Over(std::move(file));
  // The limit is 4 * 4096 = 16384 bytes, so a line of four-byte UTF-8 characters can still reach
  // the full 4096 characters. It has to be set before the first line is read.
  reader.SetLineLimit(kMaxLineBytes);
  return reader;
}

// A refused line leaves the record unchanged and the lines after it are still applied. If reading
// fails midway, the record keeps the lines applied so far and the count covers those alone.
TextReview ApplyTextShowingRefusals(platform::TextReader& text, ConfigRecord& record) {
  TextReview review;
  review.read = ApplyImportText(text, record, [&review](const ImportedLine& imported) {
    if (!IsRefused(imported.result.outcome)) return;
    ++review.refused;
    platform::ConsoleWriteLine("Error in Line " + std::to_string(imported.number) + ":");
    ShowTextLine(imported.line, imported.charset);
  });
  // ApplyImportText leaves the text open on success and on failure, so it is closed here for both.
  text.Close();
  if (!review.read) ShowStopMessage("Error while reading");
  return review;
}

// No line end is written, so another part can follow on the same line.
void ShowSummaryPart(std::string_view name, std::string_view what) {
  platform::ConsoleWriteOutside(name);
  platform::ConsoleWrite(": ");
  platform::ConsoleWrite(what);
}

// One gives "1 line refused"; zero takes the plural, "0 lines refused".
std::string RefusedText(std::uint64_t refused) {
  return std::to_string(refused) + (refused == 1 ? " line refused" : " lines refused");
}

}  // namespace cfgtool

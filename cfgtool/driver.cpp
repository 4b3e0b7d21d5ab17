#include "cfgtool/driver.h"

#include <string>
#include <string_view>

#include "cfgtool/config_container.h"
#include "cfgtool/exchange.h"
#include "cfgtool/import_text.h"
#include "cfgtool/reviews.h"
#include "platform/dos/dos_files.h"
#include "platform/dos/io_failure.h"
#include "platform/dos/local_time.h"
#include "platform/dos/output_file.h"
#include "platform/dos/standard_streams.h"
#include "platform/dos/text_files.h"
#include "platform/terminal/console.h"
#include "shared/command_words.h"
#include "shared/format.h"

namespace cfgtool {

namespace {

constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;

constexpr std::string_view kDefaultConfigName = "VANTOREL.CFG";
constexpr std::string_view kDefaultTextName = "CONFIG.TXT";
constexpr char kHorizontalLine = '\xC4';
constexpr char kSmallSquare = '\xFE';
constexpr int kRuleWidth = 79;

void Line(std::string_view text) { platform::ConsoleWriteLine(text); }

// A line that ends with a file name, whose bytes are shown as they came.
void NamedLine(std::string_view text, std::string_view name) { platform::ConsoleWriteNamedLine(text, name); }

void WriteBanner() {
  const std::string rule = shared::RepeatChar(kHorizontalLine, kRuleWidth);
  Line("\r" + rule);
  Line(std::string(" V-CFG ") + kSmallSquare + " Vantorel import/export configuration from/to textfile " +
       kSmallSquare + " Version " + std::string(kCurrentVersion));
  Line("            Linux edition of the Vantorel utilities");
  Line(rule);
  Line("");
}

int Usage() {
  Line("");
  for (std::string_view line : kUsageLines) Line(line);
  Line("");
  return kExitFailed;
}

using FileName = shared::FileArgument;

// The message names the file as the screen shows it; the reason goes to
// stderr with the name as the user typed it.
int ErrorOpening(const FileName& name) {
  Line("");
  NamedLine("Error opening: ", name.shown);
  platform::ReportFailureReason(name.path);
  return Usage();
}

// The message, then the name it is about, if any.
int FatalStop(std::string_view message, std::string_view name = {}) {
  Line("");
  NamedLine(message, name);
  Line("");
  return kExitFailed;
}

struct Names {
  FileName config{std::string(kDefaultConfigName), std::string(kDefaultConfigName)};
  FileName text{std::string(kDefaultTextName), std::string(kDefaultTextName)};
};

// Names are upper-cased for the messages but never cut: on Linux a
// shortened path would name a different file.
Names NamesFrom(std::span<const platform::CommandWord> words) {
  Names names;
  if (words.size() >= 2) names.config = shared::FileArgumentFrom(words[1]);
  if (words.size() >= 3) names.text = shared::FileArgumentFrom(words[2]);
  return names;
}

// The steps both commands share: size check, load, close, checks. Returns
// an exit code when the command must stop.
std::optional<int> ReadCheckedConfig(const Names& names, ConfigRecord& record, ConfigFile& file,
                                     std::string_view read_error) {
  NamedLine("Reading   : ", names.config.shown);
  if (platform::IsStandardStreamName(names.config.path)) {
    platform::NoteFailure("the configuration is a file, not standard input");
    return ErrorOpening(names.config);
  }
  if (auto message = CheckConfigVersion(names.config.path)) return FatalStop(*message);
  uint16_t close_error = platform::dos_error::kNone;
  switch (LoadConfig(names.config.path, record, &close_error, &file)) {
    case LoadResult::OpenFailed:
      return ErrorOpening(names.config);
    case LoadResult::ReadFailed:
      return FatalStop(read_error);
    case LoadResult::Loaded:
      break;
  }
  if (close_error != platform::dos_error::kNone) platform::IoFailure(names.config.path, close_error);
  Verification verification = VerifyConfig(record);
  if (verification.fingerprint_mismatch) Line(kFingerprintWarning);
  if (verification.fatal) return FatalStop(*verification.fatal);
  return std::nullopt;
}

int Export(const Names& names) {
  ConfigRecord record;
  ConfigFile config;
  if (auto stop = ReadCheckedConfig(names, record, config, "Error while reading")) return *stop;
  uint16_t error = platform::dos_error::kNone;
  // The text may not be the configuration itself, under any name; a new
  // text holds its passwords, so no one may read it who may not read the
  // configuration.
  platform::ReplaceChecks checks{.must_be = std::nullopt, .inputs = {config.identity}};
  checks.privacy_of = config.mode;
  checks.shown_name = names.text.path;
  std::optional<platform::TextWriter> text = platform::TextWriter::Open(names.text.path, checks, &error);
  if (!text) return ErrorOpening(names.text);
  NamedLine("Exporting : ", names.text.shown);
  const platform::LocalDateTime today = platform::ReadLocalDateTime();
  // The text is for the user's editor: in the locale's character set. Any
  // other locale than a UTF-8 one gets the code page 437 bytes, the text
  // that V-CFG on DOS reads too.
  const TextCharset charset = platform::LocaleIsUtf8() ? TextCharset::Utf8 : TextCharset::Cp437;
  error = WriteExportText(record, ExportNames{names.config.shown, names.text.shown}, today, charset, *text);
  if (error != platform::dos_error::kNone) platform::IoFailure(names.text.path, error);
  return kExitDone;
}

// The text to import: standard input ("-"), or a regular file; never the
// configuration.
std::optional<platform::TextReader> OpenImportText(const FileName& name, const ConfigFile& config) {
  uint16_t error = platform::dos_error::kNone;
  platform::DosFile file = platform::OpenInput(name.path, &error);
  if (!file.IsOpen()) return std::nullopt;
  if (file.Identity() == config.identity) {
    platform::NoteFailure("the same file as the configuration");
    return std::nullopt;
  }
  // The import reads the text twice: a pipe's is kept.
  file = platform::DosFile::Rereadable(std::move(file), &error);
  if (!file.IsOpen()) return std::nullopt;
  platform::TextReader reader = platform::TextReader::Over(std::move(file));
  reader.SetLineLimit(kMaxLineBytes);
  return reader;
}

int Import(const Names& names) {
  ConfigRecord record;
  ConfigFile config;
  if (auto stop = ReadCheckedConfig(names, record, config, "Error while reading old configuration")) return *stop;
  std::optional<platform::TextReader> text = OpenImportText(names.text, config);
  if (!text) return ErrorOpening(names.text);
  platform::ConsoleWrite("Importing : ");
  platform::ConsoleWriteOutside(names.text.shown);
  platform::ConsoleWrite("      ");
  switch (ReadImportText(record, *text, names.text.shown)) {
    case ImportOutcome::ReadFailed:
      return FatalStop("\r\nError while reading");
    case ImportOutcome::LinesInError:
      return FatalStop("Correct error(s) and run VCFG again");
    case ImportOutcome::Store:
      break;
  }
  NamedLine("Writing   : ", names.config.shown);
  switch (StoreConfig(std::move(config), record)) {
    case StoreResult::CreateFailed:
      return ErrorOpening(names.config);
    case StoreResult::WriteFailed: {
      const int code = FatalStop("Error writing ", names.config.shown);
      platform::ReportFailureReason(names.config.path);
      return code;
    }
    case StoreResult::Stored:
      break;
  }
  return kExitDone;
}

}  // namespace

int RunVcfg(const platform::CommandLine& line) {
  const std::span<const platform::CommandWord> words = line.words;
  const bool inspecting = NamesReview(line);
  const bool usage = words.empty() || words.size() > 3;
  const std::string command = usage ? std::string() : shared::UpCaseCommandWord(words[0]);
  const Names names = NamesFrom(words);
  // An export to standard output shows its text on standard error, from
  // the banner on.
  if (!inspecting && !command.empty() && command.front() == 'E' &&
      platform::OutputKindOf(names.text.path) == platform::OutputKind::StandardOutput) {
    platform::ReserveStandardOutputForData();
  }
  WriteBanner();
  if (const std::optional<int> inspected = RunReview(line)) return *inspected;
  if (usage) return Usage();
  int code;
  if (!command.empty() && command.front() == 'E') {
    code = Export(names);
  } else if (!command.empty() && command.front() == 'I') {
    code = Import(names);
  } else {
    return Usage();
  }
  if (code != kExitDone) return code;
  Line("");
  return kExitDone;
}

}  // namespace cfgtool

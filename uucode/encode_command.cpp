#include "uucode/encode_command.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/dos/dos_files.h"
#include "platform/dos/file_place.h"
#include "platform/dos/io_failure.h"
#include "platform/dos/replacement_file.h"
#include "platform/terminal/console.h"
#include "uucode/bar_display.h"
#include "uucode/checked_io.h"
#include "uucode/progress_bar.h"
#include "uucode/screen_texts.h"
#include "uucode/uu_encoder.h"
#include "uucode/uu_names.h"

namespace uucode {

namespace {

// Encoding failures: an empty line, then the message and the name it is
// about, cut to 80 characters together.
void ShowFailure(std::string_view message, std::string_view name) {
  platform::ConsoleWriteLine("");
  const std::string text = MessageText(message);
  platform::ConsoleWriteNamedLine(text, MessageNamePart(text, name));
}

}  // namespace

void EncodeCommand(const shared::FileArgument& input_name) {
  uint16_t error = platform::dos_error::kNone;
  std::optional<platform::FilePlace> input_place = platform::FilePlace::Of(input_name.path, platform::NameRule::Find, &error);
  platform::DosFile input = input_place ? input_place->OpenForReading(&error) : platform::DosFile();
  if (!input.IsOpen()) {
    ShowFailure("Could not open ", input_name.shown);
    return platform::ReportFailureReason(input_name.shown);
  }
  const uint64_t size = input.Size();

  // NAME.UUE in the input's folder; the name in the case that V-CODE gives it.
  const std::string output_shown = EncodedFileName(input_name.shown);
  const std::string output_path =
      EncodedFileName(std::string(DirectoryPart(input_name.path)) + shared::UpCaseFileName(NamePart(input_name.path)));
  platform::ConsoleWriteNamedLine("Output : ", output_shown);
  // X.UUE would encode to itself: it may not be replaced while it is read.
  const platform::ReplaceChecks checks{.must_be = std::nullopt, .inputs = {input.Identity()}};
  std::optional<platform::ReplacementFile> output = platform::ReplacementFile::Create(output_path, checks, &error);
  if (!output) {
    input.Close();
    ShowFailure("Could not write to ", output_shown);
    return platform::ReportFailureReason(output_shown);
  }

  // The name as it is on disk, so that decoding gives the same name back.
  std::string text = UuBeginLine(input_place->Name());
  text += kUuLineEnd;

  platform::ConsoleWriteLine("");
  platform::ConsoleWriteLine("Uuencoding file...");
  ProgressBar bar;
  platform::ConsoleWrite(bar.Start(size));

  UuEncoder encoder;
  std::vector<uint8_t> block(kIoBlockSize);
  uint64_t processed = 0;
  while (const size_t count = ReadOrStop(input, input_name.shown, block)) {
    // Cut the block where the bar gains a cell, so that it fills cell by cell.
    for (size_t pos = 0; pos < count;) {
      const uint64_t to_next_cell = bar.NextCellAt() > processed ? bar.NextCellAt() - processed : 1;
      const size_t take = static_cast<size_t>(std::min<uint64_t>(count - pos, to_next_cell));
      encoder.Encode(std::span<const uint8_t>(block).subspan(pos, take), text);
      pos += take;
      processed += take;
      ShowRedraw(bar.Update(processed));
    }
    WriteOrStop(*output, output_shown, text);
    text.clear();
  }
  encoder.Finish(text);
  text += kUuEndLine;
  text += kUuLineEnd;
  WriteOrStop(*output, output_shown, text);
  CommitOrStop(*output, output_shown);
  input.Close();
  platform::ConsoleWriteLine(bar.Complete());
}

}  // namespace uucode

#include "uucode/encode_command.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/dos/io_failure.h"
#include "platform/terminal/console.h"
#include "uucode/bar_display.h"
#include "uucode/base64_encoder.h"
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

// The text around the data lines, per format.
struct TextFrame {
  std::string begin_line;
  std::string_view line_end;
  std::string_view end_line;
};

TextFrame FrameFor(bool base64, std::string_view name) {
  if (base64) return {Base64BeginLine(name), kBase64LineEnd, kBase64EndLine};
  return {UuBeginLine(name), kUuLineEnd, kUuEndLine};
}

// Reads the input to its end through `encoder` into the output, after
// `text` (the begin line), showing the bar cell by cell when the input's
// size is known; returns the bar, to be shown full once all is written.
template <typename Encoder>
std::optional<ProgressBar> EncodeData(DataInput& input, std::string_view input_name, DataOutput& output,
                                      std::string_view output_name, std::string text) {
  std::optional<ProgressBar> bar;
  if (input.size) platform::ConsoleWrite(bar.emplace().Start(*input.size));
  Encoder encoder;
  std::vector<uint8_t> block(kIoBlockSize);
  uint64_t processed = 0;
  while (const size_t count = ReadOrStop(input.file, input_name, block)) {
    if (!bar) {
      encoder.Encode(std::span<const uint8_t>(block).first(count), text);
    } else {
      // Cut the block where the bar gains a cell, so that it fills cell by cell.
      for (size_t pos = 0; pos < count;) {
        const uint64_t to_next_cell = bar->NextCellAt() > processed ? bar->NextCellAt() - processed : 1;
        const size_t take = static_cast<size_t>(std::min<uint64_t>(count - pos, to_next_cell));
        encoder.Encode(std::span<const uint8_t>(block).subspan(pos, take), text);
        pos += take;
        processed += take;
        ShowRedraw(bar->Update(processed));
      }
    }
    WriteOrStop(output, output_name, text);
    text.clear();
  }
  encoder.Finish(text);
  WriteOrStop(output, output_name, text);
  return bar;
}

}  // namespace

void EncodeCommand(const VcodeRequest& request, std::optional<DataOutput>& data_output) {
  const shared::FileArgument& input_name = request.input;
  uint16_t error = platform::dos_error::kNone;
  std::optional<DataInput> input = OpenDataInput(input_name, request.standard_input, &error);
  if (!input) {
    ShowFailure("Could not open ", input_name.shown);
    return platform::ReportFailureReason(input_name.path);
  }
  // Standard input is encoded under the name given for it; a file under
  // its name as it is on disk, so that decoding gives the same name back.
  const shared::FileArgument& named = request.begin_name ? *request.begin_name : input_name;
  const std::string begin_name = request.begin_name ? std::string(NamePart(named.path)) : input->disk_name;

  std::string output_shown = "-";
  std::string output_path = "-";  // as the file system sees it, for the reports
  std::optional<DataOutput> output;
  if (request.standard_output) {
    platform::ConsoleWriteNamedLine("Output : ", output_shown);
    output.emplace(std::move(*data_output));
  } else {
    // NAME.UUE in the input's folder; the name in the case that V-CODE gives it.
    output_shown = EncodedFileName(named.shown);
    output_path =
        EncodedFileName(std::string(DirectoryPart(named.path)) + shared::UpCaseFileName(NamePart(named.path)));
    platform::ConsoleWriteNamedLine("Output : ", output_shown);
    // X.UUE would encode to itself: it may not be replaced while it is read.
    const platform::ReplaceChecks checks{.must_be = std::nullopt, .inputs = {input->file.Identity()}};
    std::optional<DataOutput> file = DataOutput::Replacing(output_path, checks, &error);
    if (!file) {
      input->file.Close();
      ShowFailure("Could not write to ", output_shown);
      return platform::ReportFailureReason(output_path);
    }
    output.emplace(std::move(*file));
  }

  const TextFrame frame = FrameFor(request.base64, begin_name);
  std::string text = frame.begin_line;
  text += frame.line_end;

  platform::ConsoleWriteLine("");
  platform::ConsoleWriteLine("Uuencoding file...");
  std::optional<ProgressBar> bar =
      request.base64 ? EncodeData<Base64Encoder>(*input, input_name.path, *output, output_path, std::move(text))
                     : EncodeData<UuEncoder>(*input, input_name.path, *output, output_path, std::move(text));
  std::string end(frame.end_line);
  end += frame.line_end;
  WriteOrStop(*output, output_path, end);
  CommitOrStop(*output, output_path);
  input->file.Close();
  if (bar) platform::ConsoleWriteLine(bar->Complete());
}

}  // namespace uucode

#include "uucode/decode_command.h"

#include <optional>
#include <vector>

#include "platform/dos/io_failure.h"
#include "platform/dos/replacement_file.h"
#include "platform/terminal/console.h"
#include "uucode/bar_display.h"
#include "uucode/checked_io.h"
#include "uucode/data_ends.h"
#include "uucode/progress_bar.h"
#include "uucode/screen_texts.h"
#include "uucode/text_lines.h"
#include "uucode/uu_decoder.h"
#include "uucode/uu_names.h"

namespace uucode {

namespace {

// Decoding failures: the progress line ends, then "Line n: " and the
// message, and the name it is about if any.
void ShowFailure(uint64_t line_number, std::string_view message, std::string_view name = {}) {
  platform::ConsoleWriteLine("");
  const std::string text = DecodeMessageText(line_number, message);
  platform::ConsoleWriteNamedLine(text, MessageNamePart(text, name));
}

class DecodeRun {
 public:
  // `data_output`: standard output to write to instead of a file; `size`
  // nullopt for a stream, which shows no bar.
  DecodeRun(const shared::FileArgument& input_name, platform::FileIdentity input, std::optional<uint64_t> size,
            std::optional<DataOutput> data_output)
      : input_name_(input_name), input_(input), size_(size), data_output_(std::move(data_output)) {}

  bool Ended() const { return ended_; }

  // Takes one line of the text; false once the decoding has ended.
  bool TakeLine(std::string_view line) {
    // Every line read counts with its CR LF.
    processed_ += line.size() + 2;
    const DecodeStep step = decoder_.Feed(line, bytes_);
    if (step.header()) CreateOutput();
    if (bytes_.Size() >= kIoBlockSize) FlushBytes();
    if (step.data_line() && size_) ShowRedraw(bar_.Update(processed_));
    if (step.data_end() && size_) platform::ConsoleWriteLine(bar_.Complete());
    if (step.failure()) {
      Fail(*step.failure());
    } else if (step.done()) {
      FlushBytes();
      CommitOrStop(*output_, output_path_);
      ended_ = true;
    }
    return !ended_;
  }

  // The end of the text before the decoding ended.
  void EndOfText() {
    if (const auto failure = decoder_.Finish().failure()) Fail(*failure);
    ended_ = true;
  }

 private:
  void CreateOutput() {
    if (data_output_) {
      output_name_ = "-";
      output_path_ = "-";
      platform::ConsoleWriteNamedLine("Output : ", *output_name_);
      output_.emplace(std::move(*data_output_));
    } else {
      output_name_ = std::string(DirectoryPart(input_name_.shown)) + decoder_.FileName();
      platform::ConsoleWriteNamedLine("Output : ", *output_name_);
      // The name's bytes as they stand, beside the text; a begin line that
      // names the text itself may not replace it while it is read.
      output_path_ = std::string(DirectoryPart(input_name_.path)) + decoder_.FileName();
      uint16_t error = platform::dos_error::kNone;
      // A new file gets the mode's permission bits, as uudecode gives them.
      const platform::ReplaceChecks checks{
          .must_be = std::nullopt, .inputs = {input_}, .new_file_mode = PermissionBits(decoder_.Mode())};
      std::optional<DataOutput> file = DataOutput::Replacing(output_path_, checks, &error);
      if (!file) platform::IoFailure(output_path_, error);
      output_.emplace(std::move(*file));
    }
    platform::ConsoleWriteLine("");
    platform::ConsoleWriteLine("Uudecoding file...");
    if (size_) platform::ConsoleWrite(bar_.Start(*size_));
  }

  void FlushBytes() {
    WriteOrStop(*output_, output_path_, bytes_.Bytes());
    bytes_.Clear();
  }

  // What was decoded so far stays on disk.
  void Fail(DecodeFailure failure) {
    if (output_) {
      FlushBytes();
      CommitOrStop(*output_, output_path_);
    }
    ShowFailure(decoder_.FailureLine(), DecodeFailureMessage(failure));
    ended_ = true;
  }

  const shared::FileArgument& input_name_;
  const platform::FileIdentity input_;
  const std::optional<uint64_t> size_;
  std::optional<DataOutput> data_output_;
  uint64_t processed_ = 0;
  bool ended_ = false;
  UuDecoder decoder_;
  ProgressBar bar_;
  ByteBuffer bytes_;
  std::optional<std::string> output_name_;  // as the screen shows it
  std::string output_path_;                 // as the file system sees it, for the reports
  std::optional<DataOutput> output_;
};

}  // namespace

void DecodeCommand(const VcodeRequest& request, std::optional<DataOutput>& data_output) {
  const shared::FileArgument& input_name = request.input;
  uint16_t error = platform::dos_error::kNone;
  std::optional<DataInput> input = OpenDataInput(input_name, request.standard_input, &error);
  if (!input) {
    ShowFailure(0, "Could not open ", input_name.shown);
    return platform::ReportFailureReason(input_name.path);
  }

  // An empty text ends as a text without a begin line: "Nothing to decode ?".
  DecodeRun run(input_name, input->file.Identity(), input->size, std::move(data_output));
  TextLineSplitter splitter;
  const auto take_line = [&run](std::string_view line) { return run.TakeLine(line); };
  std::vector<uint8_t> block(kIoBlockSize);
  while (!run.Ended()) {
    const size_t count = ReadOrStop(input->file, input_name.path, block);
    if (count == 0 || !splitter.Push(std::span<const uint8_t>(block).first(count), take_line)) break;
  }
  // The end of the file or a byte 26: a last line without line end, then the end of the text.
  if (!run.Ended()) splitter.Finish(take_line);
  if (!run.Ended()) run.EndOfText();
  input->file.Close();
}

}  // namespace uucode

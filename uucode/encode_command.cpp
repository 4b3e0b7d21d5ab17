#include "uucode/encode_command.h"

#include <algorithm>
#include <vector>

#include "platform/dos/dos_files.h"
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

void EncodeCommand(const std::string& input_name) {
  uint16_t error = platform::dos_error::kNone;
  platform::DosFile input = platform::DosFile::Open(input_name, platform::OpenMode::Read, &error);
  if (!input.IsOpen()) return ShowFailure("Could not open ", input_name);
  const uint64_t size = input.Size();

  const std::string output_name = EncodedFileName(input_name);
  platform::ConsoleWriteNamedLine("Output : ", output_name);
  // X.UUE would encode to itself: creating the output would empty the input.
  platform::DosFile output;
  if (!NamesSameFile(output_name, input_name)) output = platform::DosFile::Create(output_name, &error);
  if (!output.IsOpen()) {
    input.Close();
    return ShowFailure("Could not write to ", output_name);
  }

  std::string text = UuBeginLine(NamePart(input_name));
  text += kUuLineEnd;

  platform::ConsoleWriteLine("");
  platform::ConsoleWriteLine("Uuencoding file...");
  ProgressBar bar;
  platform::ConsoleWrite(bar.Start(size));

  UuEncoder encoder;
  std::vector<uint8_t> block(kIoBlockSize);
  uint64_t processed = 0;
  while (const size_t count = ReadOrStop(input, input_name, block)) {
    // Cut the block where the bar gains a cell, so that it fills cell by cell.
    for (size_t pos = 0; pos < count;) {
      const uint64_t to_next_cell = bar.NextCellAt() > processed ? bar.NextCellAt() - processed : 1;
      const size_t take = static_cast<size_t>(std::min<uint64_t>(count - pos, to_next_cell));
      encoder.Encode(std::span<const uint8_t>(block).subspan(pos, take), text);
      pos += take;
      processed += take;
      ShowRedraw(bar.Update(processed));
    }
    WriteOrStop(output, output_name, text);
    text.clear();
  }
  encoder.Finish(text);
  text += kUuEndLine;
  text += kUuLineEnd;
  WriteOrStop(output, output_name, text);
  CloseOrStop(output, output_name);
  input.Close();
  platform::ConsoleWriteLine(bar.Complete());
}

}  // namespace uucode

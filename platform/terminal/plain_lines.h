#pragma once
// Console text for a pipe or a file: the lines as a terminal shows them once
// they are written, without the carriage returns and backspaces that redrew
// them. A carriage return goes back to the start of the line and a
// backspace one column back, so that what follows overwrites; a line feed
// ends the line, which then goes out with LF alone.
//
// Example: "Importing : X      ", then "\b\b\b\b   1", ..., "\b\b\b\b    \r\n"
// gives the one line "Importing : X      " and LF.

#include <string>
#include <string_view>

#include "platform/terminal/console_charset.h"

namespace platform {

class PlainLines {
 public:
  explicit PlainLines(const ConsoleCharset& charset) : charset_(&charset) {}

  // A visible character at the cursor.
  void Put(char32_t character) {
    if (column_ < line_.size()) {
      line_[column_] = character;
    } else {
      line_.push_back(character);
    }
    ++column_;
  }
  // Printable ASCII at the cursor, as Put of each byte.
  void PutAscii(std::string_view ascii) {
    if (column_ == line_.size()) {
      line_.append(ascii.begin(), ascii.end());
      column_ += ascii.size();
    } else {
      for (char byte : ascii) Put(static_cast<unsigned char>(byte));
    }
  }
  void CarriageReturn() { column_ = 0; }
  void Backspace() {
    if (column_ > 0) --column_;
  }
  // Ends the line: appends it and LF to `out`.
  void LineFeed(std::string& out) {
    TakeOpenLine(out);
    out.push_back('\n');
  }
  // Appends the line written so far without a line end (a question before
  // its reply, the last line of a run) and starts a new one there.
  void TakeOpenLine(std::string& out);

 private:
  const ConsoleCharset* charset_;
  std::u32string line_;
  size_t column_ = 0;
};

}  // namespace platform

// Any bytes from outside become visible text: in UTF-8 well-formed, with no
// C0 control, DEL or C1 control; in ASCII printable bytes only; never more
// characters than bytes. As a pipe's line, with CR and BS moving, the line
// that goes out holds neither.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/terminal/console_charset.h"
#include "platform/terminal/plain_lines.h"
#include "platform/terminal/visible_text.h"

namespace {

void CheckUtf8Visible(const std::string& out) {
  for (size_t i = 0; i < out.size();) {
    const auto lead = static_cast<uint8_t>(out[i]);
    if (lead < 0x20 || lead == 0x7F) std::abort();
    const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || i + length > out.size()) std::abort();
    for (size_t k = 1; k < length; ++k) {
      if ((static_cast<uint8_t>(out[i + k]) & 0xC0) != 0x80) std::abort();
    }
    if (lead == 0xC2 && static_cast<uint8_t>(out[i + 1]) < 0xA0) std::abort();  // C1
    i += length;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const platform::ConsoleCharset utf8 = platform::ConsoleCharset::Utf8();
  static const platform::ConsoleCharset ascii = platform::ConsoleCharset::Named("ANSI_X3.4-1968");
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::u32string shown = platform::VisibleText(bytes);
  if (shown.size() > size) std::abort();
  std::string in_utf8, in_ascii;
  for (char32_t c : shown) {
    utf8.AppendCharacter(in_utf8, c);
    ascii.AppendCharacter(in_ascii, c);
  }
  CheckUtf8Visible(in_utf8);
  for (unsigned char b : in_ascii) {
    if (b < 0x20 || b >= 0x7F) std::abort();
  }

  platform::PlainLines lines(utf8);
  std::string piped;
  for (char c : bytes) {
    if (c == '\r') {
      lines.CarriageReturn();
    } else if (c == '\b') {
      lines.Backspace();
    } else if (c == '\n') {
      lines.LineFeed(piped);
    } else {
      for (char32_t v : platform::VisibleText(std::string_view(&c, 1))) lines.Put(v);
    }
  }
  lines.TakeOpenLine(piped);
  for (unsigned char b : piped) {
    if (b == '\r' || b == '\b') std::abort();
  }
  return 0;
}

#include "platform/console.h"

#include <cstdio>

// Minimal console; the code page conversion and colours are added by the
// console's owner.
namespace platform {

void ConsoleWrite(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }
void ConsoleWriteLine(std::string_view text) {
  ConsoleWrite(text);
  ConsoleWrite("\r\n");
}
void ConsoleFlush() { std::fflush(stdout); }
bool ConsoleIsTerminal() { return false; }
void ConsoleSetAttr(uint8_t) {}
void ConsoleNotice(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
}

}  // namespace platform

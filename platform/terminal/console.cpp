#include "platform/terminal/console.h"

#include <langinfo.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/dos/cp437.h"
#include "platform/dos/dos_files.h"
#include "platform/dos/io_failure.h"
#include "platform/machine/exit.h"

namespace platform {

namespace {

struct ConsoleState {
  bool utf8 = false;
  bool terminal = false;
  bool colour = false;
  bool attribute_set = false;
  bool held = false;
  std::string pending;
};

void FlushPending(ConsoleState& state, bool exiting = false) {
  size_t done = 0;
  while (done < state.pending.size()) {
    ssize_t n = ::write(STDOUT_FILENO, state.pending.data() + done, state.pending.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      uint16_t error = n < 0 ? DosErrorFromErrno(errno) : dos_error::kDiskFull;
      state.pending.clear();
      if (!exiting) IoFailure("standard output", error);
      // Already inside exit(): report and leave without running it again.
      std::fprintf(stderr, "%s\n", IoFailureReport("standard output", error).c_str());
      std::fflush(stderr);
      ::_exit(error);
    }
    done += static_cast<size_t>(n);
  }
  state.pending.clear();
}

ConsoleState& State();

void FinishConsole(bool exiting) {
  ConsoleState& state = State();
  if (state.attribute_set) state.pending += "\x1b[0m";
  state.attribute_set = false;
  FlushPending(state, exiting);
}

ConsoleState& State() {
  static ConsoleState state;
  static bool ready = false;
  if (!ready) {
    ready = true;
    state.utf8 = LocaleIsUtf8();
    state.terminal = ::isatty(STDOUT_FILENO) == 1;
    const char* no_color = std::getenv("NO_COLOR");
    state.colour = state.terminal && !(no_color && *no_color);
    // Exit() runs the cleanup; a return from main reaches the atexit handler.
    AddCleanup([] { FinishConsole(false); });
    std::atexit([] { FinishConsole(true); });
  }
  return state;
}

// PC colour number (blue = 1, red = 4) to ANSI colour number (red = 1, blue = 4).
constexpr uint8_t kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

// Asks the user's locale for its codeset and puts the program's locale back,
// so that nothing else in the program changes behaviour.
bool LocaleIsUtf8() {
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  const std::string saved = current ? current : "C";
  std::setlocale(LC_CTYPE, "");
  const char* codeset = nl_langinfo(CODESET);
  const bool utf8 = codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
  std::setlocale(LC_CTYPE, saved.c_str());
  return utf8;
}

std::string ConsoleEncode(std::string_view cp437_text, bool utf8_locale) {
  return utf8_locale ? Cp437ToUtf8(cp437_text) : std::string(cp437_text);
}

std::string SgrForAttribute(uint8_t attribute) {
  const uint8_t fg = attribute & 0x0F;
  const uint8_t bg = (attribute >> 4) & 0x07;
  std::string sgr = "\x1b[0;";
  sgr += std::to_string((fg & 0x08 ? 90 : 30) + kAnsiColour[fg & 0x07]);
  sgr += ';';
  sgr += std::to_string(40 + kAnsiColour[bg]);
  if (attribute & 0x80) sgr += ";5";
  sgr += 'm';
  return sgr;
}

void ConsoleWrite(std::string_view text) {
  ConsoleState& state = State();
  state.pending += ConsoleEncode(text, state.utf8);
  // Written at once, as a DOS console would: a message reaches the user even
  // when the program is stopped right after it; held output (a walk's many
  // short lines) waits for ConsoleFlush or a full buffer.
  if (!state.held || state.pending.size() >= (1 << 16)) FlushPending(state);
}

void ConsoleWriteLine(std::string_view text) {
  std::string line(text);
  line += "\r\n";
  ConsoleWrite(line);
}

void ConsoleFlush() { FlushPending(State()); }

void ConsoleHoldOutput(bool hold) {
  State().held = hold;
  if (!hold) ConsoleFlush();
}

bool ConsoleIsTerminal() { return State().terminal; }

void ConsoleSetAttr(uint8_t attribute) {
  ConsoleState& state = State();
  if (!state.colour) return;
  state.pending += SgrForAttribute(attribute);
  state.attribute_set = true;
}

void ConsoleResetAttr() {
  ConsoleState& state = State();
  if (!state.attribute_set) return;
  state.pending += "\x1b[0m";
  state.attribute_set = false;
}

void ConsoleNotice(std::string_view line) {
  FlushPending(State());
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
}

}  // namespace platform

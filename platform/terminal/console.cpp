#include "platform/terminal/console.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/dos/cp437.h"
#include "platform/dos/dos_files.h"
#include "platform/dos/io_failure.h"
#include "platform/machine/exit.h"
#include "platform/terminal/terminal_modes.h"
#include "platform/terminal/plain_lines.h"
#include "platform/terminal/visible_text.h"

namespace platform {

namespace {

constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';
constexpr char kBackspace = '\b';

bool MovesCursor(char c) { return c == kCarriageReturn || c == kLineFeed || c == kBackspace; }

char32_t GlyphCharacter(uint8_t cp437) { return cp437 == 0 ? U' ' : kCp437ToUnicode[cp437]; }

struct ConsoleState {
  const ConsoleCharset* charset = nullptr;
  bool terminal = false;
  bool colour = false;
  bool attribute_set = false;
  bool held = false;
  std::string pending;
  std::optional<PlainLines> plain;  // off a terminal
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
  if (state.plain) state.plain->TakeOpenLine(state.pending);
  if (state.attribute_set) state.pending += "\x1b[0m";
  state.attribute_set = false;
  FlushPending(state, exiting);
}

ConsoleState& State() {
  static ConsoleState state;
  static bool ready = false;
  if (!ready) {
    ready = true;
    state.charset = &LocaleCharset();
    state.terminal = ::isatty(STDOUT_FILENO) == 1;
    const char* no_color = std::getenv("NO_COLOR");
    state.colour = state.terminal && !(no_color && *no_color);
    if (!state.terminal) state.plain.emplace(*state.charset);
    // Exit() runs the cleanup; a return from main reaches the atexit handler.
    AddCleanup([] { FinishConsole(false); });
    std::atexit([] { FinishConsole(true); });
  }
  return state;
}

// Written at once, as a DOS console would: a message reaches the user even
// when the program is stopped right after it; held output (a walk's many
// short lines) waits for ConsoleFlush or a full buffer. On a pipe the line
// still open waits for its end.
void WriteOutWhenDue(ConsoleState& state) {
  if (!state.held || state.pending.size() >= (1 << 16)) FlushPending(state);
}

// PC colour number (blue = 1, red = 4) to ANSI colour number (red = 1, blue = 4).
constexpr uint8_t kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Failure reports of the DOS layer show their names as console notices do.
[[maybe_unused]] const bool kIoFailureWriterSet = (SetIoFailureWriter(ConsoleNotice), true);

}  // namespace

bool LocaleIsUtf8() { return LocaleCharset().IsUtf8(); }

void AppendTerminalText(std::string& out, std::string_view text, const ConsoleCharset& charset) {
  for (char c : text) {
    const auto byte = static_cast<uint8_t>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      out.push_back(c);
    } else if (MovesCursor(c)) {
      out.push_back(c);
    } else {
      out += charset.Glyph(byte);
    }
  }
}

std::string ConsoleGlyphText(std::string_view cells) {
  const ConsoleCharset& charset = *State().charset;
  std::string out;
  out.reserve(cells.size());
  for (char c : cells) out += charset.Glyph(static_cast<uint8_t>(c));
  return out;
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
  if (!state.plain) {
    AppendTerminalText(state.pending, text, *state.charset);
  } else {
    PlainLines& lines = *state.plain;
    for (char c : text) {
      switch (c) {
        case kCarriageReturn:
          lines.CarriageReturn();
          break;
        case kLineFeed:
          lines.LineFeed(state.pending);
          break;
        case kBackspace:
          lines.Backspace();
          break;
        default:
          lines.Put(GlyphCharacter(static_cast<uint8_t>(c)));
          break;
      }
    }
  }
  WriteOutWhenDue(state);
}

void ConsoleWriteLine(std::string_view text) {
  std::string line(text);
  line += "\r\n";
  ConsoleWrite(line);
}

void ConsoleWriteOutside(std::string_view bytes) {
  ConsoleState& state = State();
  for (char32_t c : VisibleText(bytes)) {
    if (state.plain) {
      state.plain->Put(c);
    } else {
      state.charset->AppendCharacter(state.pending, c);
    }
  }
  WriteOutWhenDue(state);
}

void ConsoleWriteNamedLine(std::string_view text, std::string_view bytes) {
  ConsoleWrite(text);
  ConsoleWriteOutside(bytes);
  ConsoleWriteLine("");
}

void ConsoleWriteGlyphs(std::string_view cells) {
  ConsoleState& state = State();
  for (char c : cells) {
    const auto byte = static_cast<uint8_t>(c);
    if (state.plain) {
      state.plain->Put(GlyphCharacter(byte));
    } else {
      state.pending += state.charset->Glyph(byte);
    }
  }
  WriteOutWhenDue(state);
}

void ConsoleFlush() {
  ConsoleState& state = State();
  if (state.plain && !state.held) state.plain->TakeOpenLine(state.pending);
  FlushPending(state);
}

void ConsoleHoldOutput(bool hold) {
  State().held = hold;
  if (!hold) ConsoleFlush();
}

bool ConsoleIsTerminal() { return State().terminal; }

void ConsoleSetAttr(uint8_t attribute) {
  ConsoleState& state = State();
  if (!state.colour) return;
  if (!state.attribute_set) ResetColoursOnSignal();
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
  if (HoldNoticeWhileScreenTaken(line)) return;  // a full screen is shown: written once it is given back
  ConsoleState& state = State();
  FlushPending(state);
  std::string shown;
  for (char32_t c : VisibleText(line)) state.charset->AppendCharacter(shown, c);
  shown.push_back('\n');
  std::fwrite(shown.data(), 1, shown.size(), stderr);
  std::fflush(stderr);
}

}  // namespace platform

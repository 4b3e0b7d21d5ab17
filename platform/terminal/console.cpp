#include "platform/terminal/console.h"

#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/dos/cp437.h"
#include "platform/dos/dos_errors.h"
#include "platform/dos/io_failure.h"
#include "platform/dos/write_all.h"
#include "platform/process/exit.h"
#include "platform/terminal/plain_lines.h"
#include "platform/terminal/terminal_capabilities.h"
#include "platform/terminal/terminal_modes.h"
#include "platform/terminal/visible_text.h"

namespace platform {

namespace {

constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';
constexpr char kBackspace = '\b';

bool MovesCursor(char c) { return c == kCarriageReturn || c == kLineFeed || c == kBackspace; }

class TerminalWriter;

struct ConsoleState {
  const ConsoleCharset* charset = nullptr;
  bool terminal = false;
  bool colour = false;
  bool attribute_set = false;
  uint8_t attribute = 0;          // the one set last, while attribute_set
  unsigned colour_resets = 0;     // ColourResets() when it was set
  bool held = false;
  std::string pending;
  std::optional<PlainLines> plain;  // off a terminal
  std::unique_ptr<TerminalWriter> writer;  // once held output went out behind
  bool failed = false;  // a write to standard output failed: the rest is dropped
};

ConsoleState& State();

// Standard output failed: reported once, and nothing more is written there.
[[noreturn]] void FailOnStandardOutput(int err, bool exiting) {
  State().failed = true;
  const uint16_t error = err != 0 ? DosErrorFromErrno(err) : dos_error::kDiskFull;
  if (!exiting) IoFailure("standard output", error);
  // Already inside exit(): report and leave without running it again.
  ReportIoFailure("standard output", error);
  ::_exit(error);
}

// All of `bytes` to standard output; 0, or the errno of the write that
// failed (ENOSPC for one that wrote nothing).
int WriteStandardOutput(std::string_view bytes) {
  const WriteOutcome outcome = WriteAll(STDOUT_FILENO, bytes);
  if (outcome.err != 0) return outcome.err;
  return outcome.took_nothing ? ENOSPC : 0;
}

// Held output on a terminal goes out from a thread of its own: a terminal
// takes text in at its own pace (a pseudo-terminal turns every line end into
// two bytes on the way), and the walk that writes it goes on meanwhile.
// Output written at once, a notice on the error stream and the end of the
// program wait until everything handed over is out, so the order stays.
class TerminalWriter {
 public:
  TerminalWriter() : thread_([this] { Run(); }) {}
  ~TerminalWriter() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    work_.notify_one();
    thread_.join();
  }

  // Queues the text of `bytes`, waiting while kQueuedBytes wait already,
  // and leaves `bytes` empty (a buffer written before, so that no memory
  // goes from one thread to the other); the error of an earlier write, or 0.
  int Hand(std::string& bytes) {
    std::unique_lock lock(mutex_);
    room_.wait(lock, [this] { return queued_bytes_ < kQueuedBytes || error_ != 0; });
    if (error_ == 0) {
      queued_bytes_ += bytes.size();
      queue_.push_back(std::move(bytes));
      work_.notify_one();
    }
    bytes.clear();
    if (!spare_.empty()) {
      bytes.swap(spare_.back());
      spare_.pop_back();
    }
    return error_;
  }

  // Waits until everything handed over is out; the first error, or 0.
  int Drain() {
    std::unique_lock lock(mutex_);
    room_.wait(lock, [this] { return (queue_.empty() && !writing_) || error_ != 0; });
    return error_;
  }

 private:
  static constexpr size_t kQueuedBytes = size_t{1} << 22;
  static constexpr size_t kSpareBuffers = 4;

  void Run() {
    // Woken for new text, it does not take the processor from the walk at once.
    sched_param batch{};
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &batch);
    std::unique_lock lock(mutex_);
    for (;;) {
      work_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;
      std::string bytes = std::move(queue_.front());
      queue_.pop_front();
      writing_ = true;
      lock.unlock();
      const int err = WriteStandardOutput(bytes);
      lock.lock();
      writing_ = false;
      queued_bytes_ -= bytes.size();
      if (err != 0 && error_ == 0) error_ = err;
      if (error_ != 0) queue_.clear();
      bytes.clear();
      if (spare_.size() < kSpareBuffers) spare_.push_back(std::move(bytes));
      room_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable work_;
  std::condition_variable room_;
  std::deque<std::string> queue_;
  std::vector<std::string> spare_;  // written, for the next text
  size_t queued_bytes_ = 0;
  bool writing_ = false;
  bool stopping_ = false;
  int error_ = 0;
  std::thread thread_;
};

// `behind`: held output on a terminal may go out from the writer thread;
// otherwise everything is out when this returns.
void FlushPending(ConsoleState& state, bool exiting = false, bool behind = false) {
  if (state.failed) {
    state.pending.clear();
    return;
  }
  if (behind && state.held && state.terminal && !exiting) {
    if (!state.writer) state.writer = std::make_unique<TerminalWriter>();
    if (state.pending.empty()) return;
    if (const int err = state.writer->Hand(state.pending); err != 0) FailOnStandardOutput(err, exiting);
    return;
  }
  if (state.writer) {
    if (const int err = state.writer->Drain(); err != 0) {
      state.pending.clear();
      FailOnStandardOutput(err, exiting);
    }
  }
  const int err = WriteStandardOutput(state.pending);
  state.pending.clear();
  if (err != 0) FailOnStandardOutput(err, exiting);
}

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
    state.colour = state.terminal && !NoColorRequested() && OutputTerminalCapabilities().colours;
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
  if (!state.held || state.pending.size() >= (1 << 16)) FlushPending(state, false, true);
}

// PC colour number (blue = 1, red = 4) to ANSI colour number (red = 1, blue = 4).
constexpr uint8_t kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// "…" where the locale's set has it, else three full stops.
std::u32string_view Ellipsis(const ConsoleCharset& charset) {
  std::string bytes;
  charset.AppendCharacter(bytes, U'\u2026');
  return bytes == std::string(1, AsciiStandIn(U'\u2026')) ? std::u32string_view(U"...") : U"\u2026";
}

// Every notice of the run, whatever component it comes from: made visible,
// fitted into its 79 columns, in the locale's character set; held while a
// full screen is shown, else written after the output before it.
void WriteNotice(const NoticeText& text) {
  const ConsoleCharset& charset = LocaleCharset();
  const std::u32string lead = VisibleText(std::string(ProgramName()) + ": " + std::string(text.before));
  const std::u32string line = FitNoticeLine(lead, VisibleText(text.name), VisibleText(text.after), Ellipsis(charset));
  std::string shown;
  for (char32_t c : line) charset.AppendCharacter(shown, c);
  if (HoldNoticeWhileScreenTaken(shown)) return;  // written once the screen is given back
  FlushPending(State());
  shown.push_back('\n');
  std::fwrite(shown.data(), 1, shown.size(), stderr);
  std::fflush(stderr);
}

[[maybe_unused]] const bool kNoticeWriterSet = (SetNoticeWriter(WriteNotice), true);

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
          lines.Put(Cp437Glyph(static_cast<uint8_t>(c)));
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
  // Printable ASCII is shown as it is and goes in runs; only the bytes
  // between them (controls, UTF-8 sequences) are made visible one by one.
  auto printable = [](char byte) { return IsPrintableAscii(static_cast<unsigned char>(byte)); };
  size_t at = 0;
  while (at < bytes.size()) {
    size_t end = at;
    while (end < bytes.size() && printable(bytes[end])) ++end;
    const std::string_view ascii = bytes.substr(at, end - at);
    if (state.plain) {
      state.plain->PutAscii(ascii);
    } else {
      state.pending.append(ascii);
    }
    at = end;
    while (end < bytes.size() && !printable(bytes[end])) ++end;
    if (end == at) continue;
    for (char32_t c : VisibleText(bytes.substr(at, end - at))) {
      if (state.plain) {
        state.plain->Put(c);
      } else {
        state.charset->AppendCharacter(state.pending, c);
      }
    }
    at = end;
  }
  WriteOutWhenDue(state);
}

void ConsoleWriteNamedLine(std::string_view text, std::string_view bytes) {
  ConsoleWrite(text);
  ConsoleWriteOutside(bytes);
  ConsoleWriteLine("");
}

void ConsoleWriteData(std::string_view bytes) {
  ConsoleState& state = State();
  if (!state.plain) return ConsoleWriteOutside(bytes);
  state.plain->TakeOpenLine(state.pending);
  state.pending += bytes;
  WriteOutWhenDue(state);
}

void ConsoleWriteGlyphs(std::string_view cells) {
  ConsoleState& state = State();
  for (char c : cells) {
    const auto byte = static_cast<uint8_t>(c);
    if (state.plain) {
      state.plain->Put(Cp437Glyph(byte));
    } else {
      state.pending += state.charset->Glyph(byte);
    }
  }
  WriteOutWhenDue(state);
}

void ConsoleFlush() {
  ConsoleState& state = State();
  if (state.plain && !state.held) state.plain->TakeOpenLine(state.pending);
  FlushPending(state, false, true);
}

void ConsoleWriteReply(std::string_view reply) {
  // A terminal in line mode echoed the typing and its line end itself.
  if (ConsoleIsTerminal() && InputIsTerminal()) return;
  ConsoleWriteOutside(reply);
  ConsoleWriteLine("");
}

void ConsoleHoldOutput(bool hold) {
  State().held = hold;
  if (!hold) ConsoleFlush();
}

bool ConsoleIsTerminal() { return State().terminal; }

bool NoColorRequested() {
  const char* no_color = std::getenv("NO_COLOR");
  return no_color && *no_color;
}

void ConsoleSetAttr(uint8_t attribute) {
  ConsoleState& state = State();
  if (!state.colour) return;
  if (!state.attribute_set) ResetColoursOnSignal();
  // The same attribute again changes nothing on the terminal, unless a stop
  // put its colours back meanwhile.
  const unsigned resets = ColourResets();
  if (state.attribute_set && state.attribute == attribute && state.colour_resets == resets) return;
  state.pending += SgrForAttribute(attribute);
  state.attribute_set = true;
  state.attribute = attribute;
  state.colour_resets = resets;
}

void ConsoleResetAttr() {
  ConsoleState& state = State();
  if (!state.attribute_set) return;
  state.pending += "\x1b[0m";
  state.attribute_set = false;
}

void ConsoleNotice(std::string_view text) {
  const std::string own_name = std::string(ProgramName()) + ": ";
  if (text.starts_with(own_name)) text.remove_prefix(own_name.size());
  // The longest word (a path, most often) is what gives way.
  size_t longest_start = 0, longest_size = 0;
  for (size_t start = 0; start < text.size();) {
    const size_t end = std::min(text.find(' ', start), text.size());
    if (end - start > longest_size) {
      longest_start = start;
      longest_size = end - start;
    }
    start = end + 1;
  }
  Notice(NoticeText{.before = text.substr(0, longest_start),
                    .name = text.substr(longest_start, longest_size),
                    .after = text.substr(longest_start + longest_size)});
}

}  // namespace platform

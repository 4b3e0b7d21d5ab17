/*
 * Sends a walk's coloured text to the console, which holds it back while the clock here decides
 * when it is shown. BeginWalkOutput comes before the walk and EndWalkOutput after it; in between,
 * writes and some of the KeepWalking calls flush once the interval has passed. The time of the
 * last flush, the question count and the key flag are shared by the whole process, and
 * BeginWalkOutput sets only the first of them again.
 */
#include "treetools/tree_report.h"

#include <string>

#include "platform/machine/clock.h"
#include "platform/terminal/console.h"
#include "platform/terminal/type_ahead.h"
#include "shared/format.h"
#include "treetools/wide_numbers.h"

namespace treetools {

namespace {

uint64_t last_shown_us = 0;

// A walk asks before every entry; the clock and the keyboard are looked at
// on every kAskEvery-th question (the first included), and once a key is
// waiting every question says stop.
constexpr unsigned kAskEvery = 8;
unsigned questions = 0;
bool key_seen = false;

void ShowWhenDue() {
  uint64_t now = platform::MonotonicMicros();
  // 20 ms is 20000 microseconds; until that much has passed since the last flush, the text stays
  // held.
  if (now - last_shown_us < kShowEveryMs * 1000) return;
  last_shown_us = now;
  platform::ConsoleFlush();
}

}  // namespace

void BeginWalkOutput() {
  last_shown_us = platform::MonotonicMicros();
  platform::ConsoleHoldOutput(true);
}

void EndWalkOutput() { platform::ConsoleHoldOutput(false); }

bool KeepWalking() {
  if (key_seen) return false;
  // Questions 0, 8, 16 and so on get past this line; since 8 divides 2^32, the spacing holds even
  // when the counter wraps.
  if (questions++ % kAskEvery != 0) return true;
  ShowWhenDue();
  key_seen = platform::KeyWaiting();
  return !key_seen;
}

void Write(uint8_t attribute, std::string_view text) {
  platform::ConsoleSetAttr(attribute);
  platform::ConsoleWrite(text);
  ShowWhenDue();
}

void WriteLine(uint8_t attribute, std::string_view text) {
  platform::ConsoleSetAttr(attribute);
  platform::ConsoleWriteLine(text);
  ShowWhenDue();
}

void WritePath(uint8_t attribute, std::string_view path) {
  platform::ConsoleSetAttr(attribute);
  platform::ConsoleWriteOutside(path);
  ShowWhenDue();
}

void WriteRule() { WriteLine(attribute::kBlue, shared::RepeatChar(glyph::kHorizontal, 79)); }

void WriteTerminated() { WriteLine(attribute::kBlinkingLightRed, "    Terminated"); }

std::array<std::string, 2> SummaryLines(const TreeTotals& totals, std::string_view verb, int64_t seconds) {
  // Whole-number division drops the remainder: 2001632 bytes give 1, 1 and 2 mb.
  return {
      NumTextGrouped(totals.bytes, 14) + " " + NumTextW(totals.files, 5) + "   " +
          std::to_string(totals.bytes / 1048576) + " mb (1048k)   " + std::to_string(totals.bytes / 1024000) +
          " mb (1024k)   " + std::to_string(totals.bytes / 1000000) + " mb (1000k)",
      "                       " + std::string(verb) + " " + std::to_string(totals.directories) +
          " directories in " + std::to_string(seconds) + " seconds",
  };
}

void WriteSummary(const TreeTotals& totals, std::string_view verb, int64_t seconds) {
  for (const std::string& line : SummaryLines(totals, verb, seconds)) WriteLine(attribute::kLightGrey, line);
}

}  // namespace treetools

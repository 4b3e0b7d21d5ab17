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

void WriteRule() { WriteLine(attribute::kBlue, shared::RepeatChar(glyph::kHorizontal, 79)); }

void WriteTerminated() { WriteLine(attribute::kBlinkingLightRed, "    Terminated"); }

std::array<std::string, 2> SummaryLines(const TreeTotals& totals, std::string_view verb, int64_t seconds) {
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

std::string VisibleText(std::string_view text) {
  std::string shown;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
    uint32_t code = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    bool valid = length > 0 && i + length <= text.size();
    for (size_t k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      valid = (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3F);
    }
    constexpr uint32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    valid = valid && code >= kShortest[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
    const bool control = code < 0x20 || (code >= 0x7F && code < 0xA0);
    if (!valid || control) {
      shown += '?';
      i += valid ? length : 1;
    } else {
      shown.append(text, i, length);
      i += length;
    }
  }
  return shown;
}

}  // namespace treetools

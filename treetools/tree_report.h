#pragma once
// What both tree walkers write: text in PC attributes, the rule line and the
// two-line summary of bytes, files, megabytes, directories and seconds.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace treetools {

namespace attribute {
constexpr uint8_t kBlue = 1;
constexpr uint8_t kLightGrey = 7;
constexpr uint8_t kYellow = 14;
constexpr uint8_t kBlinkingLightRed = 140;
}  // namespace attribute

// Code page 437 box-drawing characters.
namespace glyph {
constexpr char kHorizontal = static_cast<char>(196);
constexpr char kVertical = static_cast<char>(179);
constexpr char kTopLeft = static_cast<char>(218);
constexpr char kTopRight = static_cast<char>(191);
constexpr char kBottomLeft = static_cast<char>(192);
constexpr char kBottomRight = static_cast<char>(217);
}  // namespace glyph

struct TreeTotals {
  uint64_t directories = 0;
  uint64_t files = 0;
  uint64_t bytes = 0;
};

// Output of a walk: held, and shown at least every kShowEveryMs, so that a
// walk through thousands of directories is not slowed by as many writes to
// the terminal. EndWalkOutput shows the rest at once.
constexpr uint64_t kShowEveryMs = 20;
void BeginWalkOutput();
void EndWalkOutput();
// Asked before every entry of a walk: shows the held output when it is due
// (a long run of entries without lines keeps the screen current too) and
// tells whether the walk goes on, that is, no key is waiting. A key typed
// during the walk is seen within a few entries; one typed before it, at
// the first; from then on the answer is no.
bool KeepWalking();

void Write(uint8_t attribute, std::string_view text);
void WriteLine(uint8_t attribute, std::string_view text);
// A directory's path as its bytes came from the command line and the disk,
// shown as visible characters.
void WritePath(uint8_t attribute, std::string_view path);

// 79 horizontal lines in blue, then a line end.
void WriteRule();
// "    Terminated" in blinking light red, for a walk stopped by a key.
void WriteTerminated();
// The two summary lines. Example, 1048576 bytes in 3 files, 2 directories,
// `verb` "Killed":
//         1.048.576     3   1 mb (1048k)   1 mb (1024k)   1 mb (1000k)
//                        Killed 2 directories in 0 seconds
std::array<std::string, 2> SummaryLines(const TreeTotals& totals, std::string_view verb, int64_t seconds);
// The summary lines in light grey.
void WriteSummary(const TreeTotals& totals, std::string_view verb, int64_t seconds);

}  // namespace treetools

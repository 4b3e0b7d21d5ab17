/*
 * Checks how raw byte blocks are cut into text lines that go to a callback one at a time. Split
 * feeds one text as two blocks, so a line or a line end can straddle the cut, and the result has
 * to be the same for each cut. A callback that returns false stops the splitter.
 */
#include "uucode/text_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace uucode {
namespace {

std::span<const uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Splits `text` pushed in two blocks cut at `cut`.
std::vector<std::string> Split(std::string_view text, size_t cut) {
  TextLineSplitter splitter;
  std::vector<std::string> lines;
  const auto collect = [&](std::string_view line) {
    lines.emplace_back(line);
    return true;
  };
  // Finish runs whatever the pushes returned, since a last line without a line end, like the "b"
  // of "a\nb", still has to come out.
  if (splitter.Push(AsBytes(text.substr(0, cut)), collect)) splitter.Push(AsBytes(text.substr(cut)), collect);
  splitter.Finish(collect);
  return lines;
}

TEST(TextLineSplitter, LineEndsAtEveryBlockBoundary) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"", {}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"a\n\rb", {"a", "", "b"}},
      {"\r\n", {""}},
      {"a\x1a" "b\r\n", {"a"}},
      {"a\r\n\x1a\r\nb", {"a"}},
      {"\x1a", {}},
      // Line ends converted twice: CR CR LF is one line end.
      {"a\r\r\nb\r\r\n", {"a", "b"}},
      {"a\r\r\n\r\r\nb", {"a", "", "b"}},
      {"a\r\rb", {"a", "", "b"}},
      {"a\r\r", {"a", ""}},
      {"a\r\r\r\nb", {"a", "", "b"}},
      {"a\r\r\x1a" "b", {"a", ""}},
  };
  for (const auto& c : cases) {
    // Both ends are included, so one block may be empty; cut 2 of "a\r\nb\r\n" parts CR from LF,
    // which must not add an empty line.
    for (size_t cut = 0; cut <= c.text.size(); ++cut) {
      EXPECT_EQ(Split(c.text, cut), c.lines) << "cut at " << cut << " of " << testing::PrintToString(c.text);
    }
  }
}

TEST(TextLineSplitter, LongLinesKeepTheirStart) {
  const size_t max = TextLineSplitter::kMaxLineLength;
  const std::string long_line = std::string(max, 'x') + "tail";
  const std::string text = long_line + "\r\nnext\r\n";
  // The cut at max ends the first block on a full line, and max + 2 falls inside the dropped
  // "tail".
  for (size_t cut : {size_t{0}, size_t{10}, max, max + 2, text.size()}) {
    EXPECT_EQ(Split(text, cut), (std::vector<std::string>{std::string(max, 'x'), "next"})) << cut;
  }
}

TEST(TextLineSplitter, StopsWhenAsked) {
  TextLineSplitter splitter;
  std::vector<std::string> lines;
  const auto take_two = [&](std::string_view line) {
    lines.emplace_back(line);
    // False comes with the second line, "b", so neither "c" nor the later "d" may arrive.
    return lines.size() < 2;
  };
  EXPECT_FALSE(splitter.Push(AsBytes("a\nb\nc\n"), take_two));
  EXPECT_FALSE(splitter.Push(AsBytes("d\n"), take_two));
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "b"}));
}

}  // namespace
}  // namespace uucode

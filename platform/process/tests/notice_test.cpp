#include "platform/process/notice.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

// The columns of a text whose characters are all one column wide, or all
// two (the test's own count, not the one under test).
size_t Count(const std::u32string& text) { return text.size(); }

std::u32string Ascii(const std::string& text) { return std::u32string(text.begin(), text.end()); }

TEST(Notice, CharacterColumns) {
  struct Case {
    char32_t character;
    int columns;
  } cases[] = {
      {U'a', 1}, {U'\u2026', 1}, {U'\u00E9', 1}, {U'\u2592', 1},   // letters, the ellipsis, shades
      {U'\u0301', 0}, {U'\u20D7', 0},                              // combining marks
      {U'\u540D', 2}, {U'\uAC00', 2}, {U'\uFF21', 2}, {U'\U0001F600', 2},  // CJK, Hangul, full width, emoji
  };
  for (const Case& c : cases) EXPECT_EQ(CharacterColumns(c.character), c.columns) << std::hex << int(c.character);
}

// What fits stays whole; a long name keeps its head and tail around the
// ellipsis and the text around it stays; a name too short to give way
// leaves the middle of the rest to go.
TEST(Notice, ALineFitsIn79ColumnsAndTheNameGivesWay) {
  const std::u32string lead = U"v-cfg: ", after = U": No such file or directory";
  const std::u32string short_name = U"my.cfg";
  EXPECT_EQ(FitNoticeLine(lead, short_name, after, U"\u2026"), lead + short_name + after);

  const std::u32string name = Ascii(std::string(60, 'h') + std::string(60, 't'));
  const std::u32string fitted = FitNoticeLine(lead, name, after, U"\u2026");
  EXPECT_EQ(Count(fitted), kNoticeColumns);
  ASSERT_TRUE(fitted.starts_with(lead + U"hhhhhhhhhh"));
  ASSERT_TRUE(fitted.ends_with(U"tttttttttt" + after));
  EXPECT_NE(fitted.find(U'\u2026'), std::u32string::npos);

  const std::u32string long_after = Ascii(": " + std::string(100, 'r'));
  const std::u32string cut = FitNoticeLine(lead, U"x", long_after, U"...");
  EXPECT_EQ(Count(cut), kNoticeColumns);
  EXPECT_TRUE(cut.starts_with(lead + U"x: rr")) << "the name stays whole";
  EXPECT_NE(cut.find(U"..."), std::u32string::npos);

  const std::u32string long_lead = Ascii(std::string(100, 'l'));
  EXPECT_EQ(Count(FitNoticeLine(long_lead, U"n", U"a", U"...")), kNoticeColumns);
}

TEST(Notice, WideCharactersCountTwoColumnsAndMarksStayWithTheirLetter) {
  std::u32string wide_name;
  for (int i = 0; i < 60; ++i) wide_name += U'\u540D';
  const std::u32string lead = U"v-cfg: ", after = U": gone";
  const std::u32string fitted = FitNoticeLine(lead, wide_name, after, U"\u2026");
  const size_t wide = fitted.size() - lead.size() - after.size() - 1;  // the name's characters kept
  EXPECT_LE(lead.size() + 2 * wide + 1 + after.size(), kNoticeColumns);
  EXPECT_GE(lead.size() + 2 * wide + 1 + after.size(), kNoticeColumns - 1);

  std::u32string marked;
  for (int i = 0; i < 100; ++i) marked += U"e\u0301";  // 100 columns
  const std::u32string kept = FitNoticeLine(U"dt: ", marked, U"", U"...");
  const size_t tail = kept.find(U"...") + 3;
  EXPECT_EQ(kept[tail], U'e') << "the tail begins with a letter, not its mark";
}

// Without the console every notice is still one line with the name in
// front: printable ASCII, any other byte "?".
TEST(Notice, WithoutTheConsoleALineOfAsciiWithTheProgramsName) {
  SetProgramName("/usr/bin/dt");
  ::testing::internal::CaptureStderr();
  Notice(NoticeText{.before = "unknown option ", .name = "-\x1b[2J\n", .after = "; see dt --help"});
  Notice("my.cfg", "gone");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "dt: unknown option -?[2J?; see dt --help\n"
            "dt: my.cfg: gone\n");
}

}  // namespace
}  // namespace platform

#pragma once
// The one form of a line on standard error: the program's name, then its
// text, on one line of at most 79 columns. A name in the text (a file, a
// word of the command line, a profile, as the user typed it) is shortened
// in its middle with "…" when the whole line would be wider:
//
//   Notice("my.cfg", "several files differ only in case (MY.CFG, My.cfg)");
//     v-cfg: my.cfg: several files differ only in case (MY.CFG, My.cfg)
//   Notice({.before = "unknown option ", .name = "-h", .after = "; see dt --help"});
//     dt: unknown option -h; see dt --help
//
// Every notice of every component goes through here, so none can lack the
// name, span two lines or run past the 79 columns. The console (terminal/
// console.h) writes them, showing outside bytes as visible characters in
// the locale's character set; until it is linked, printable ASCII is
// written and every other byte as "?".

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

inline constexpr size_t kNoticeColumns = 79;

struct NoticeText {
  std::string_view before = {};  // the program's own text before the name
  std::string_view name = {};    // shortened in its middle when the line is too wide
  std::string_view after = {};   // the program's own text after it
};

void Notice(const NoticeText& text);
// "<program>: <name>: <message>"
void Notice(std::string_view name, std::string_view message);

// The program name in front of every notice (the last part of argv[0]).
void SetProgramName(std::string_view argv0);
std::string_view ProgramName();

// The whole line, not yet fitted: "<program>: " + before + name + after.
std::string NoticeLine(const NoticeText& text);

// How notices reach standard error; the console sets its own.
using NoticeWriter = void (*)(const NoticeText& text);
void SetNoticeWriter(NoticeWriter writer);

// Columns that a character takes on a terminal: 0 for combining marks,
// 2 for the wide characters of East Asian scripts and emoji, else 1.
int CharacterColumns(char32_t character);

// The line "<lead><name><after>" (characters as they will be shown) in at
// most kNoticeColumns columns: when wider, the middle of the name gives
// way to `ellipsis`; when the name cannot give enough, the middle of the
// name and `after` together, and a `lead` wider than the line is cut.
std::u32string FitNoticeLine(std::u32string_view lead, std::u32string_view name, std::u32string_view after,
                             std::u32string_view ellipsis);

}  // namespace platform

#pragma once
// What a test knows of the lines a program writes on standard error: each
// begins with the program's name and fits in 79 columns, and a line whose
// full text would be wider keeps its head and its tail around "…" (or
// "..." in a locale without it).
//
//   EXPECT_TRUE(support::IsNoticeOf(line, "v-dp: cannot remove " + top + "/f: Permission denied"));

#include <clocale>
#include <cwchar>
#include <string>
#include <string_view>
#include <vector>

namespace support {

// The columns that a UTF-8 line takes on a terminal, as the C library's
// wcwidth counts them in a UTF-8 locale.
inline size_t DisplayColumns(std::string_view utf8) {
  std::setlocale(LC_CTYPE, "C.UTF-8");
  std::mbstate_t state{};
  size_t columns = 0;
  while (!utf8.empty()) {
    wchar_t wide = 0;
    const size_t used = std::mbrtowc(&wide, utf8.data(), utf8.size(), &state);
    if (used == 0 || used > utf8.size()) {  // a NUL or a byte that is no UTF-8: one column
      state = {};
      utf8.remove_prefix(1);
      ++columns;
      continue;
    }
    const int width = ::wcwidth(wide);
    columns += width > 0 ? static_cast<size_t>(width) : 0;
    utf8.remove_prefix(used);
  }
  return columns;
}

// Standard error split into its lines (without their line ends).
inline std::vector<std::string> ErrorLines(const std::string& errors) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = errors.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(errors.substr(start, end - start));
  }
  if (start < errors.size()) lines.push_back(errors.substr(start));
  return lines;
}

// `line` is `expected` as a notice shows it: the same text when that fits
// in 79 columns, else at most 79 columns of its head and tail around the
// ellipsis.
inline bool IsNoticeOf(std::string_view line, std::string_view expected) {
  if (line == expected) return DisplayColumns(line) <= 79;
  if (DisplayColumns(expected) <= 79 || DisplayColumns(line) > 79) return false;
  for (std::string_view ellipsis : {std::string_view("\u2026"), std::string_view("...")}) {
    for (size_t at = line.find(ellipsis); at != std::string_view::npos; at = line.find(ellipsis, at + 1)) {
      const std::string_view head = line.substr(0, at), tail = line.substr(at + ellipsis.size());
      if (expected.starts_with(head) && expected.ends_with(tail) && head.size() + tail.size() < expected.size()) {
        return true;
      }
    }
  }
  return false;
}

// Each line is one of `expected` as IsNoticeOf has it, in any order, and
// every expected line is there once.
inline bool AreNoticesOf(std::vector<std::string> lines, const std::vector<std::string>& expected) {
  if (lines.size() != expected.size()) return false;
  for (const std::string& wanted : expected) {
    size_t i = 0;
    while (i < lines.size() && !IsNoticeOf(lines[i], wanted)) ++i;
    if (i == lines.size()) return false;
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
  }
  return true;
}

}  // namespace support

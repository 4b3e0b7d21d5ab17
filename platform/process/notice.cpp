/*
 * Builds one-line notices and hands them to a replaceable writer. Both forms of Notice end in the
 * pointer notice_writer, which starts as WriteAscii and is exchanged through SetNoticeWriter.
 * WriteAscii turns each byte into one printable character, lets FitNoticeLine shorten the line and
 * writes it to standard error. FitNoticeLine measures with CharacterColumns and cuts with Middle,
 * so widths are counted in terminal columns, not in characters.
 */
#include "platform/process/notice.h"

#include <errno.h>

#include <algorithm>
#include <cstdio>

namespace platform {

namespace {

// The name that started the program, until argv[0] says otherwise.
std::string& ProgramNameStorage() {
  static std::string name = program_invocation_short_name;
  return name;
}

// A name keeps at least this many columns before the text after it gives way.
constexpr size_t kLeastNameColumns = 8;

size_t Width(std::u32string_view text) {
  size_t columns = 0;
  for (char32_t c : text) columns += static_cast<size_t>(CharacterColumns(c));
  return columns;
}

// `text` in at most `columns`: its head and its tail around `ellipsis`.
std::u32string Middle(std::u32string_view text, size_t columns, std::u32string_view ellipsis) {
  if (Width(text) <= columns) return std::u32string(text);
  const size_t ellipsis_columns = Width(ellipsis);
  // An ellipsis wider than the space is dropped, which also keeps the unsigned subtraction below
  // from wrapping.
  if (columns < ellipsis_columns) ellipsis = {};
  const size_t room = columns - Width(ellipsis);
  // The head gets the odd column: 10 columns with a 3-column ellipsis leave 7, so 4 for the head
  // and 3 for the tail.
  const size_t head_room = (room + 1) / 2;
  const size_t tail_room = room - head_room;
  size_t head = 0, head_columns = 0;
  while (head < text.size() && head_columns + static_cast<size_t>(CharacterColumns(text[head])) <= head_room) {
    head_columns += static_cast<size_t>(CharacterColumns(text[head++]));
  }
  size_t tail = text.size(), tail_columns = 0;
  // Stopping at `head` keeps the two parts from overlapping. A wide character that would need one
  // column too many is left out, so the result can be a column short.
  while (tail > head && tail_columns + static_cast<size_t>(CharacterColumns(text[tail - 1])) <= tail_room) {
    tail_columns += static_cast<size_t>(CharacterColumns(text[--tail]));
  }
  while (tail < text.size() && CharacterColumns(text[tail]) == 0) ++tail;  // no mark without its letter
  std::u32string out(text.substr(0, head));
  out += ellipsis;
  out += text.substr(tail);
  return out;
}

// Without the console: printable ASCII, every other byte as "?".
std::u32string AsciiCharacters(std::string_view bytes) {
  std::u32string out;
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    out.push_back(byte >= 0x20 && byte < 0x7F ? char32_t{byte} : U'?');
  }
  return out;
}

void WriteAscii(const NoticeText& text) {
  const std::u32string lead = AsciiCharacters(std::string(ProgramName()) + ": " + std::string(text.before));
  const std::u32string line = FitNoticeLine(lead, AsciiCharacters(text.name), AsciiCharacters(text.after), U"...");
  std::string bytes;
  // The narrowing loses nothing, since the text and the "..." are all ASCII by now.
  for (char32_t c : line) bytes.push_back(static_cast<char>(c));
  bytes.push_back('\n');
  std::fwrite(bytes.data(), 1, bytes.size(), stderr);
  std::fflush(stderr);
}

NoticeWriter notice_writer = WriteAscii;

}  // namespace

void Notice(const NoticeText& text) { notice_writer(text); }

void Notice(std::string_view name, std::string_view message) {
  // A named local, because NoticeText holds views: the joined string has to live until the writer
  // returns.
  const std::string after = ": " + std::string(message);
  Notice(NoticeText{.before = {}, .name = name, .after = after});
}

void SetProgramName(std::string_view argv0) {
  const size_t slash = argv0.rfind('/');
  ProgramNameStorage() = std::string(slash == std::string_view::npos ? argv0 : argv0.substr(slash + 1));
}

// The view points into the stored name, so a later SetProgramName can leave it dangling.
std::string_view ProgramName() { return ProgramNameStorage(); }

std::string NoticeLine(const NoticeText& text) {
  std::string line(ProgramName());
  line += ": ";
  line += text.before;
  line += text.name;
  line += text.after;
  return line;
}

// Null brings back the ASCII writer, so notice_writer can be called without a check.
void SetNoticeWriter(NoticeWriter writer) { notice_writer = writer ? writer : WriteAscii; }

int CharacterColumns(char32_t c) {
  struct Range {
    char32_t first, last;
  };
  // first    last     (combining marks: no column of their own)
  static constexpr Range kCombining[] = {
      {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x0610, 0x061A}, {0x064B, 0x065F},
      {0x0E31, 0x0E31}, {0x0E34, 0x0E3A}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x20D0, 0x20FF},
      {0xFE20, 0xFE2F},
  };
  // first    last     (two columns: East Asian wide and full-width forms, emoji)
  static constexpr Range kWide[] = {
      {0x1100, 0x115F},   {0x2E80, 0x303E},   {0x3041, 0x33FF},   {0x3400, 0x4DBF}, {0x4E00, 0x9FFF},
      {0xA000, 0xA4CF},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE30, 0xFE4F}, {0xFF00, 0xFF60},
      {0xFFE0, 0xFFE6},   {0x1F300, 0x1F64F}, {0x1F900, 0x1F9FF}, {0x20000, 0x3FFFD},
  };
  for (const Range& r : kCombining) {
    if (c >= r.first && c <= r.last) return 0;
  }
  for (const Range& r : kWide) {
    if (c >= r.first && c <= r.last) return 2;
  }
  return 1;
}

std::u32string FitNoticeLine(std::u32string_view lead, std::u32string_view name, std::u32string_view after,
                             std::u32string_view ellipsis) {
  const size_t lead_columns = Width(lead), after_columns = Width(after);
  std::u32string whole(lead);
  if (lead_columns + Width(name) + after_columns <= kNoticeColumns) {
    whole += name;
    whole += after;
    return whole;
  }
  // With no column left beside the lead, the whole line is cut in its middle; this also keeps
  // `rest` below at 1 or more.
  if (lead_columns >= kNoticeColumns) {
    whole += name;
    whole += after;
    return Middle(whole, kNoticeColumns, ellipsis);
  }
  const size_t rest = kNoticeColumns - lead_columns;
  // A name shorter than 8 columns counts with its own width, so "my.cfg" needs 6.
  const size_t least_name = std::min(Width(name), kLeastNameColumns);
  if (!name.empty() && after_columns + least_name <= rest) {
    // For a 7-column lead and a 27-column `after`, `rest` is 72 and the name gets 45 columns,
    // ellipsis included.
    whole += Middle(name, rest - after_columns, ellipsis);
    whole += after;
    return whole;
  }
  // The name cannot give enough here, so name and `after` are cut as one text; a short name at the
  // front normally survives in the head.
  std::u32string tail(name);
  tail += after;
  whole += Middle(tail, rest, ellipsis);
  return whole;
}

}  // namespace platform
